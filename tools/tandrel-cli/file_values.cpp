#include "file_values.h"

#include "command_line.h"

#include "english/param_file_english.h"
#include "store/param_file_reader.h"

#include <QFileInfo>

namespace tandrel::cli {

std::unique_ptr<ValueTable> valuesFromFile(const QString& path)
{
    if (!QFileInfo(path).isFile())
        throw UsageError{path + QStringLiteral(": no such file")};
    const ParamFileRead read = readParamFile(path);
    if (!read.content)
        throw UsageError{path + QStringLiteral(": not a parameter file the window can open: ")
                         + english::openRefusalText(read.refusal)};
    auto values = std::make_unique<ValueTable>();
    for (const LoadedCell& cell : read.content->cells)
        values->set(cell.number, cell.linkRange, cell.value);
    return values;
}

} // namespace tandrel::cli
