#pragma once

#include "model/value_table.h"
#include "platform/jet/jet.h"

#include <QString>

#include <stdexcept>
#include <vector>

namespace tandrel {

// A value the parameter file cannot hold so that it opens again with the same value; what() is
// the reason in the operator's words (UTF-8), naming the parameter.
struct UnsavableValue : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes the parameter file of `values` for `station` to `path`: the database is built whole in
// memory and replaces the file only once it is complete, so a refused row, a full disk or a crash
// leaves an existing file as it was and no partial file behind. Throws UnsavableValue before
// anything is written when a value could not be opened again as it is, and std::exception when
// the file cannot be written, also when `path` is a folder or a read-only file.
void writeParamFile(const QString& path, const ValueTable& values, const QString& station);

// Writes a parameter file that holds `rows` (one value per field of param_file::fields()) in this
// order, built whole in memory before it replaces `path` like writeParamFile. Throws jet::Error
// for a row the table cannot hold, before anything is written, and std::exception when the file
// cannot be written.
void writeParamFileRows(const QString& path, const std::vector<jet::Row>& rows);

} // namespace tandrel
