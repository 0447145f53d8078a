#pragma once

#include "model/value_table.h"
#include "parameter_description/parameter_description.h"

#include <QString>

#include <memory>

namespace tandrel::cli {

// The values of a parameter file as the window's open loads them: a name ending in ".csv" (in
// any case) is read as the csv text that tandrel-file exports, any other as a parameter file
// (.mdb); a csv's number column is read with `description` (or none). Throws UsageError naming
// the file, and for a csv every line, when it cannot be used.
// Every command that takes a parameter file loads it here.
std::unique_ptr<ValueTable> valuesFromFile(const QString& path,
                                           const ParameterDescription* description);

} // namespace tandrel::cli
