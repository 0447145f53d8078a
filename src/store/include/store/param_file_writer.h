#pragma once

#include "model/value_rules.h"
#include "model/value_table.h"
#include "platform/jet/jet.h"
#include "store/file_replacement.h"

#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace tandrel {

// A value the parameter file cannot hold so that it opens again with the same value.
struct UnsavableValue {
    int number;
    int linkRange;
    ValueFault fault;
};

// The engine refused to build the file, e.g. a station number longer than its field: the
// engine's own words (English).
struct FileNotBuilt {
    QString engineText;
};

// Why a save wrote nothing; each front end words it.
using SaveFailure = std::variant<UnsavableValue, FileNotBuilt, FileFailure>;

// The first row whose value the file cannot hold so that it opens again with the same value, of
// rows such as paramFileRows() makes.
std::optional<UnsavableValue> unsavableValue(const std::vector<jet::Row>& rows);

// Writes the parameter file of `values` for `station` to `path`: the database is built whole in
// memory and replaces the file only once it is complete (file_replacement.h), so a refused row, a
// full disk or a crash leaves an existing file as it was and no partial file behind. Returns why
// nothing was written: a value that could not be opened again as it is, a row the engine refuses,
// or a target that cannot be replaced or written (a folder, a FIFO, a device, a read-only file,
// a full disk, ...). Never throws.
std::optional<SaveFailure> writeParamFile(const QString& path, const ValueTable& values,
                                          const QString& station);

// Writes a parameter file that holds `rows` (one value per field of param_file::fields()) in this
// order, built whole in memory before it replaces `path` like writeParamFile. Returns why nothing
// was written: FileNotBuilt for a row the table cannot hold, or a FileFailure. Never throws.
std::optional<SaveFailure> writeParamFileRows(const QString& path,
                                              const std::vector<jet::Row>& rows);

} // namespace tandrel
