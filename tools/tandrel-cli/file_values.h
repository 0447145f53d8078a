#pragma once

#include "model/value_table.h"
#include "parameter_description/parameter_description.h"

#include <QString>

#include <cstddef>
#include <memory>

namespace tandrel::cli {

struct FileValues {
    std::unique_ptr<ValueTable> values;
    std::size_t rows = 0; // the rows of the file, each of which a value, passed over or replaced
};

// The values of a parameter file as the window's open loads them, read in the form its name tells
// (param_set_file.h: .mdb, .csv or .json); a .mdb must also pass the engine's check of the whole
// file, a csv's number column is read with `description` (or none). Throws UsageError naming the
// file, and for a csv every line, when it cannot be used. Every command that takes a parameter
// file loads it here.
FileValues valuesFromFile(const QString& path, const ParameterDescription* description);

} // namespace tandrel::cli
