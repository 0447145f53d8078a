#include "file_values.h"

#include "command_line.h"

#include "english/param_file_english.h"
#include "parameter_description/exported_csv.h"
#include "store/param_file_format.h"
#include "store/param_file_reader.h"

#include <QFile>
#include <QFileInfo>

namespace tandrel::cli {

namespace {

ParamFileRead readCsv(const QString& path, const ParameterDescription* description)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UsageError{QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString())};
    ExportedCsvRows csv = rowsFromExportedCsv(file.readAll(), path, description);
    if (!csv.faults.isEmpty())
        throw UsageError{csv.faults.first(), csv.faults.mid(1)};
    return readParamTable({param_file::kTable, param_file::fields(), std::move(csv.rows)});
}

} // namespace

FileValues valuesFromFile(const QString& path, const ParameterDescription* description)
{
    if (!QFileInfo(path).isFile())
        throw UsageError{path + QStringLiteral(": no such file")};
    const ParamFileRead read = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
                                   ? readCsv(path, description)
                                   : readVerifiedParamFile(path);
    if (!read.content)
        throw UsageError{english::unopenableFileText(path, read.refusal)};
    auto values = std::make_unique<ValueTable>();
    for (const LoadedCell& cell : read.content->cells)
        values->set(cell.number, cell.linkRange, cell.value);
    return {std::move(values), read.content->table.rows.size()};
}

} // namespace tandrel::cli
