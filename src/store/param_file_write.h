#pragma once

#include "model/value_table.h"

#include <QString>

namespace tandrel {

// Builds the parameter file of the value table, with the station number in every row, whole in
// memory, and writes it to `path`. The file there is replaced only once the new one is complete,
// so a refused row, a full disk or a crash leaves it as it was and no partial file behind.
// Throws std::exception (a folder or read-only file in the way, a refused row, an I/O error).
void writeParamFile(const QString& path, const ValueTable& values, const QString& station);

} // namespace tandrel
