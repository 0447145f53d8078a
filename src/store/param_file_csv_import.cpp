#include "store/param_file_csv_import.h"

#include "store/param_file_format.h"
#include "store/param_file_reader.h"

#include <algorithm>
#include <array>

namespace tandrel {

namespace {

using namespace param_file;

// The field of the parameter file behind each column of the CSV; kFieldCount for a column the
// caller reads itself.
using ColumnFields = std::vector<FieldIndex>;

using Reason = CsvFault::Reason;

// The field count, one past the last valid index, marks a fault that concerns no particular field.
CsvFault faultAt(int line, Reason reason, FieldIndex field = kFieldCount)
{
    CsvFault found{line, reason};
    found.field = field;
    return found;
}

// A fault that shows the field as it stands.
CsvFault fieldFault(int line, Reason reason, FieldIndex field, const CsvField& shown)
{
    CsvFault found = faultAt(line, reason, field);
    found.text = shown.text;
    found.quoted = shown.quoted;
    return found;
}

std::optional<CsvFault> readHeader(const CsvRecord& header, const QStringList& ownColumns,
                                   ColumnFields& columns)
{
    std::array<bool, kFieldCount> named{};
    QStringList ownNamed;
    for (const CsvField& column : header.fields) {
        if (ownColumns.contains(column.text)) {
            if (ownNamed.contains(column.text))
                return fieldFault(header.line, Reason::ColumnTwice, kFieldCount, column);
            ownNamed << column.text;
            columns.push_back(kFieldCount);
            continue;
        }
        std::optional<FieldIndex> found;
        for (std::size_t field = 0; field < kFieldCount; ++field) {
            if (fields()[field].name == column.text)
                found = FieldIndex(field);
        }
        if (!found || named[*found])
            return fieldFault(header.line, found ? Reason::ColumnTwice : Reason::UnknownColumn,
                              kFieldCount, column);
        named[*found] = true;
        columns.push_back(*found);
    }
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        if (!named[field])
            return faultAt(header.line, Reason::MissingColumn, FieldIndex(field));
    }
    return std::nullopt;
}

// The stored value of one field, or why the file cannot hold it.
std::optional<CsvFault> convert(int line, const CsvField& field, FieldIndex index,
                                jet::Value& value)
{
    const jet::FieldDef& definition = fields()[index];
    if (definition.type == jet::FieldType::Long) {
        bool whole = false;
        // Quotes make no difference to a number, and spaces around it are dropped. An empty field
        // fails here, so a Long is never stored as null; so does 2147483648, one more than 32 bits
        // hold.
        const int number = field.text.trimmed().toInt(&whole);
        if (!whole)
            return fieldFault(line, Reason::NotWholeNumber, index, field);
        value = std::int32_t{number};
        return std::nullopt;
    }
    // Only an unquoted empty field becomes null; a quoted one goes on and is stored as an empty
    // text.
    if (!field.quoted && field.text.isEmpty()) {
        value = jet::Null{};
        return std::nullopt;
    }
    // Counts UTF-16 units, so a character outside the basic plane takes two. A text of exactly the
    // limit passes.
    if (field.text.size() > definition.size) {
        CsvFault tooLong = faultAt(line, Reason::TooLong, index);
        tooLong.count = field.text.size();
        tooLong.limit = definition.size;
        return tooLong;
    }
    value = field.text;
    return std::nullopt;
}

// Why the window's open would refuse the rows, or nothing: they are judged by the open's own
// checks (readParamTable), so that an import refuses exactly what an open of its file would.
std::optional<CsvFault> openRefusal(const std::vector<CsvRecord>& records,
                                    const ColumnFields& columns, const std::vector<jet::Row>& rows)
{
    const ParamFileRead read = readParamTable({kTable, fields(), rows});
    if (read.content)
        return std::nullopt;
    const ParamFileRefusal& refusal = read.refusal;
    // Row n of the table is record n, the header being record 0.
    const CsvRecord& record = records[refusal.row];
    if (refusal.reason == ParamFileRefusal::Reason::NotAValue) {
        CsvFault found = faultAt(record.line, Reason::NotAValue, kValue);
        found.text = refusal.text;
        found.valueFault = refusal.valueFault;
        return found;
    }
    // Else a field the open does not read as a number: the link range, since the parameter
    // number is a whole number by now, and the table has every field.
    const auto column = std::find(columns.begin(), columns.end(), refusal.field);
    return fieldFault(record.line, Reason::NotANumber, refusal.field,
                      record.fields[std::size_t(column - columns.begin())]);
}

std::optional<CsvFault> readRow(const CsvRecord& record, const ColumnFields& columns, jet::Row& row)
{
    if (record.fields.size() != columns.size()) {
        CsvFault count = faultAt(record.line, Reason::FieldCount);
        count.count = qsizetype(record.fields.size());
        count.limit = qsizetype(columns.size());
        return count;
    }
    row.assign(kFieldCount, jet::Null{});
    for (std::size_t column = 0; column < columns.size(); ++column) {
        if (columns[column] == kFieldCount)
            continue;
        if (std::optional<CsvFault> found =
                convert(record.line, record.fields[column], columns[column], row[columns[column]]))
            return found;
    }
    return std::nullopt;
}

} // namespace

CsvImport paramFileRowsFromCsv(const QByteArray& csv, const QStringList& ownColumns)
{
    CsvRecords records = readCsvRecords(csv);
    if (records.fault)
        return {{}, std::move(records.fault)};
    if (records.records.empty())
        return {{}, faultAt(1, Reason::Empty)};

    ColumnFields columns;
    if (std::optional<CsvFault> fault = readHeader(records.records.front(), ownColumns, columns))
        return {{}, std::move(fault)};
    CsvImport result;
    for (std::size_t r = 1; r < records.records.size(); ++r) {
        jet::Row row;
        if (std::optional<CsvFault> fault = readRow(records.records[r], columns, row))
            return {{}, std::move(fault)};
        result.rows.push_back(std::move(row));
    }
    if (std::optional<CsvFault> fault = openRefusal(records.records, columns, result.rows))
        return {{}, std::move(fault)};
    return result;
}

} // namespace tandrel
