#pragma once

#include "model/value_table.h"

#include <QString>

namespace tandrel {

// Writes the parameter file of `values` for `station` to `path`: the database is built whole in
// memory and replaces the file only once it is complete, so a refused row, a full disk or a crash
// leaves an existing file as it was and no partial file behind. Throws std::exception when the
// file cannot be written, also when `path` is a folder or a read-only file.
void writeParamFile(const QString& path, const ValueTable& values, const QString& station);

} // namespace tandrel
