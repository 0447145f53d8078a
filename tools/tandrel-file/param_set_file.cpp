/*
 * Reads and writes a parameter set in the form that the extension of its name tells. The three
 * forms meet in ParamFileContent: a database is read by readVerifiedParamFile(), while csv and
 * json are first turned into rows, put into a table by tableOf() and judged by readParamTable().
 * Writing goes the other way, but first reads the file already at the path through readSetFile()
 * and leaves it alone if it holds the same rows. Both directions take the same optional
 * description, which sets how values are numbered and which limits they are held against.
 */
#include "param_set_file.h"

#include "param_file_csv.h"
#include "param_file_json.h"
#include "param_file_json_import.h"

#include "english/param_file_english.h"
#include "parameter_description/exported_csv.h"
#include "parameter_description/value_number.h"
#include "store/file_replacement.h"
#include "store/param_file_format.h"
#include "store/param_file_writer.h"

#include <QFile>
#include <QFileInfo>

namespace tandrel {

namespace {

// Puts bare rows under the standard field definitions. A row has no field names of its own, so its
// values must already stand in the order of param_file::fields().
jet::Table tableOf(std::vector<jet::Row> rows)
{
    return {param_file::kTable, param_file::fields(), std::move(rows)};
}

// Rows from a text form, judged as an open judges a file.
SetFileRead readText(const QString& path, SetFileForm form, const ParameterDescription* description)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt,
                QStringLiteral("%1: cannot be read: %2").arg(path, file.errorString())};
    const QByteArray bytes = file.readAll();
    std::vector<jet::Row> rows;
    QStringList outsideLimits;
    if (form == SetFileForm::Csv) {
        ExportedCsvRows csv = rowsFromExportedCsv(bytes, path, description);
        // The rows are given up at the first fault, but the other faults and the values outside
        // their limits go along, so that the caller can tell them together.
        if (!csv.faults.isEmpty())
            return {std::nullopt, csv.faults.first(), csv.faults.mid(1), csv.outsideLimits};
        rows = std::move(csv.rows);
        outsideLimits = std::move(csv.outsideLimits);
    } else {
        JsonImport json = paramFileRowsFromJson(bytes);
        if (!json.fault.isEmpty())
            return {std::nullopt, path + QStringLiteral(": ") + json.fault};
        rows = std::move(json.rows);
    }
    ParamFileRead read = readParamTable(tableOf(std::move(rows)));
    if (!read.content)
        return {std::nullopt, english::unopenableFileText(path, read.refusal)};
    // The csv's rows are judged against the limits as they are read; the json's here.
    if (form == SetFileForm::Json && description) {
        for (const LoadedCell& cell : read.content->cells)
            if (const std::optional<QString> breach =
                    limitBreach(*description, cell.number, cell.linkRange, cell.value))
                outsideLimits << path + QStringLiteral(": ") + *breach;
    }
    return {std::move(read.content), {}, {}, std::move(outsideLimits)};
}

// Whether `path` holds a sound set of the same rows: compared as their csv text, which shows
// every field of every row in order, whatever the form and the stored types.
bool holdsSameRows(const QString& path, const jet::Table& table,
                   const ParameterDescription* description)
{
    if (!QFileInfo(path).isFile())
        return false;
    const SetFileRead existing = readSetFile(path, description);
    // Comparing texts makes a whole number 5 equal to a real 5.0, as both print as 5, and a
    // missing column equal to a null. A null and an empty text still differ. Both sides need the
    // same description, or their number columns could differ for equal rows.
    return existing.content
           && paramFileCsv(existing.content->table, description)
                  == paramFileCsv(table, description);
}

} // namespace

std::optional<SetFileForm> setFileFormOf(const QString& path)
{
    // The part after the last dot counts, in any case: "a.json.CSV" is a csv.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mdb"))
        return SetFileForm::Mdb;
    if (suffix == QLatin1String("csv"))
        return SetFileForm::Csv;
    if (suffix == QLatin1String("json"))
        return SetFileForm::Json;
    return std::nullopt;
}

QString unknownFormText(const QString& path)
{
    return path + QStringLiteral(": a parameter set is named .mdb, .csv or .json");
}

SetFileRead readSetFile(const QString& path, const ParameterDescription* description)
{
    const QFileInfo info(path);
    // A folder is no regular file either, so without this earlier check it would be told as "no
    // such file".
    if (info.isDir())
        return {std::nullopt, path + QStringLiteral(": a folder, not a parameter file")};
    if (!info.isFile())
        return {std::nullopt, path + QStringLiteral(": no such file")};
    // The form is asked for only once the file is known to exist, so a missing "x.txt" is told as
    // missing and not as misnamed.
    const std::optional<SetFileForm> form = setFileFormOf(path);
    if (!form)
        return {std::nullopt, unknownFormText(path)};
    if (*form != SetFileForm::Mdb)
        return readText(path, *form, description);
    ParamFileRead read = readVerifiedParamFile(path);
    if (!read.content)
        return {std::nullopt, english::unopenableFileText(path, read.refusal)};
    return {std::move(read.content), {}};
}

std::vector<jet::Row> rowsInFieldOrder(const jet::Table& table)
{
    const param_file::FieldColumns columns = param_file::fieldColumns(table);
    std::vector<jet::Row> rows;
    rows.reserve(table.rows.size());
    for (const jet::Row& stored : table.rows) {
        // A new row starts as nulls, so a field without a column needs no step of its own. If
        // field 0 lies in column 3 of the table, row[0] is taken from stored[3].
        jet::Row& row = rows.emplace_back(param_file::kFieldCount, jet::Null{});
        for (std::size_t field = 0; field < param_file::kFieldCount; ++field)
            if (columns[field])
                row[field] = stored[*columns[field]];
    }
    return rows;
}

SetFileWrite writeSetFile(const QString& path, const std::vector<jet::Row>& rows,
                          const ParameterDescription* description)
{
    const std::optional<SetFileForm> form = setFileFormOf(path);
    if (!form)
        return {unknownFormText(path)};
    // The table gets a copy of the rows, since the database writer below takes the rows
    // themselves.
    const jet::Table table = tableOf(rows);
    // This must come before any write, as it compares with what the file holds now. A file that
    // cannot be read as a set counts as different and goes on to be replaced.
    if (holdsSameRows(path, table, description))
        return {{}, true};
    if (*form == SetFileForm::Mdb) {
        if (const std::optional<SaveFailure> failure = writeParamFileRows(path, rows))
            return {english::saveFailureText(*failure)};
        return {};
    }
    const QByteArray bytes = *form == SetFileForm::Csv ? paramFileCsv(table, description).toUtf8()
                                                       : paramFileJson(table, description);
    // The pointer looks into `bytes`, which therefore has to live unchanged until replaceFile()
    // returns.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    if (const std::optional<FileFailure> failure =
            replaceFile(path, {data, static_cast<std::size_t>(bytes.size())}))
        return {english::fileFailureText(*failure)};
    return {};
}

} // namespace tandrel
