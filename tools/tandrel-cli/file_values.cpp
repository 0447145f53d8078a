#include "file_values.h"

#include "command_line.h"

#include "param_set_file.h"

namespace tandrel::cli {

FileValues valuesFromFile(const QString& path)
{
    const SetFileRead read = readSetFile(path);
    if (!read.content)
        throw UsageError{read.failure};
    auto values = std::make_unique<ValueTable>();
    for (const LoadedCell& cell : read.content->cells)
        values->set(cell.number, cell.linkRange, cell.value);
    return {std::move(values), read.content->table.rows.size()};
}

} // namespace tandrel::cli
