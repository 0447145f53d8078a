/*
 * Turns a parameter file that was read without failure into a value table, and a failed read into
 * the exception that main reports before it returns the usage status.
 */
#include "file_values.h"

#include "command_line.h"

#include "param_set_file.h"

namespace tandrel::cli {

FileValues valuesFromFile(const QString& path, const ParameterDescription* description)
{
    const SetFileRead read = readSetFile(path, description);
    if (!read.content)
        throw UsageError{read.failure, read.moreFailures};
    auto values = std::make_unique<ValueTable>();
    for (const LoadedCell& cell : read.content->cells)
        values->set(cell.number, cell.linkRange, cell.value);
    return {std::move(values), read.content->table.rows.size()};
}

} // namespace tandrel::cli
