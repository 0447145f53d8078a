#include "store/param_file_csv_import.h"

#include "model/shown_text.h"
#include "model/value_rules.h"
#include "store/param_file_format.h"
#include "store/param_file_number.h"

#include <array>

namespace tandrel {

namespace {

using namespace param_file;

// The field of the parameter file behind each column of the CSV.
using ColumnFields = std::vector<FieldIndex>;

std::optional<CsvFault> readHeader(const CsvRecord& header, ColumnFields& columns)
{
    std::array<bool, kFieldCount> named{};
    for (const CsvField& column : header.fields) {
        std::optional<FieldIndex> found;
        for (std::size_t field = 0; field < kFieldCount; ++field) {
            if (fields()[field].name == column.text)
                found = FieldIndex(field);
        }
        if (!found)
            return CsvFault{header.line,
                            QStringLiteral("the column \"%1\" is no field of the parameter file")
                                .arg(column.text)};
        if (named[*found])
            return CsvFault{header.line,
                            QStringLiteral("the column \"%1\" appears twice").arg(column.text)};
        named[*found] = true;
        columns.push_back(*found);
    }
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        if (!named[field])
            return CsvFault{
                header.line,
                QStringLiteral("the column \"%1\" is missing").arg(fields()[field].name)};
    }
    return std::nullopt;
}

QString shown(const CsvField& field)
{
    return field.quoted || !field.text.isEmpty() ? QLatin1Char('"') + field.text + QLatin1Char('"')
                                                 : QStringLiteral("empty");
}

// The stored value of one field, or why the file cannot hold it.
std::optional<QString> convert(const CsvField& field, FieldIndex index, jet::Value& value)
{
    const jet::FieldDef& definition = fields()[index];
    if (definition.type == jet::FieldType::Long) {
        bool whole = false;
        const int number = field.text.trimmed().toInt(&whole);
        if (!whole)
            return QStringLiteral("%1 is %2, not a whole number from -2147483648 to 2147483647")
                .arg(definition.name, shown(field));
        value = std::int32_t{number};
        return std::nullopt;
    }
    if (!field.quoted && field.text.isEmpty()) {
        value = jet::Null{};
        return std::nullopt;
    }
    if (field.text.size() > definition.size)
        return QStringLiteral("%1 has %2 characters, the file holds at most %3")
            .arg(definition.name)
            .arg(field.text.size())
            .arg(definition.size);
    value = field.text;
    return std::nullopt;
}

// Why the window's open would refuse the row, or nothing: it reads the link range as a number,
// and a value on the line must not end or start a request frame.
std::optional<QString> openRefusal(const jet::Row& row, const CsvField& linkRange)
{
    if (!storedNumber(row[kLinkRange]))
        return QStringLiteral("%1 is %2, not a number")
            .arg(fieldName(kLinkRange), shown(linkRange));
    if (const auto* value = std::get_if<QString>(&row[kValue]);
        value && holdsControlCharacter(*value))
        return QStringLiteral("%1 holds a control character").arg(fieldName(kValue));
    return std::nullopt;
}

std::optional<CsvFault> readRow(const CsvRecord& record, const ColumnFields& columns, jet::Row& row)
{
    if (record.fields.size() != columns.size())
        return CsvFault{record.line,
                        QStringLiteral("%1, the header has %2")
                            .arg(counted(qsizetype(record.fields.size()), "field", "fields"))
                            .arg(columns.size())};
    row.assign(kFieldCount, jet::Null{});
    const CsvField* linkRange = nullptr;
    for (std::size_t column = 0; column < columns.size(); ++column) {
        const FieldIndex field = columns[column];
        if (std::optional<QString> fault = convert(record.fields[column], field, row[field]))
            return CsvFault{record.line, *fault};
        if (field == kLinkRange)
            linkRange = &record.fields[column];
    }
    if (std::optional<QString> refusal = openRefusal(row, *linkRange))
        return CsvFault{record.line, *refusal};
    return std::nullopt;
}

} // namespace

CsvImport paramFileRowsFromCsv(const QByteArray& csv)
{
    CsvRecords records = readCsvRecords(csv);
    if (records.fault)
        return {{}, std::move(records.fault)};
    if (records.records.empty())
        return {{}, CsvFault{1, QStringLiteral("no header line: the file is empty")}};

    ColumnFields columns;
    if (std::optional<CsvFault> fault = readHeader(records.records.front(), columns))
        return {{}, std::move(fault)};
    CsvImport result;
    for (std::size_t r = 1; r < records.records.size(); ++r) {
        jet::Row row;
        if (std::optional<CsvFault> fault = readRow(records.records[r], columns, row))
            return {{}, std::move(fault)};
        result.rows.push_back(std::move(row));
    }
    return result;
}

} // namespace tandrel
