#include "parameter_description/exported_csv.h"

#include "parameter_description/value_number.h"

#include "cli_model/parameter_label.h"
#include "english/csv_fault_english.h"
#include "model/param_catalogue.h"
#include "model/value_rules.h"
#include "store/csv_records.h"
#include "store/param_file_csv_import.h"
#include "store/param_file_format.h"

#include <map>

namespace tandrel {

namespace {

using namespace param_file;

// The columns of the header that a row's value is read from, each -1 where the header lacks it.
struct ValueColumns {
    qsizetype parameter = -1;
    qsizetype linkRange = -1;
    qsizetype value = -1;
    qsizetype number = -1;
};

ValueColumns valueColumns(const CsvRecord& header)
{
    ValueColumns columns;
    for (qsizetype i = 0; i < qsizetype(header.fields.size()); ++i) {
        const QString& name = header.fields[std::size_t(i)].text;
        if (name == fieldName(kParameter))
            columns.parameter = i;
        else if (name == fieldName(kLinkRange))
            columns.linkRange = i;
        else if (name == fieldName(kValue))
            columns.value = i;
        else if (name == kNumberColumn)
            columns.number = i;
    }
    return columns;
}

// Reads the values of the records that name a catalogue parameter, listing every fault.
class ValueReader {
public:
    ValueReader(const QString& path, const ParameterDescription* description)
        : m_path(path), m_description(description)
    {
    }

    // The value of each record (by its place among the records) read from its number.
    std::map<std::size_t, QString> read(const std::vector<CsvRecord>& records)
    {
        const ValueColumns columns = valueColumns(records.front());
        std::map<std::size_t, QString> fromNumbers;
        if (columns.parameter < 0 || columns.linkRange < 0 || columns.value < 0)
            return fromNumbers; // the import names the missing column
        for (std::size_t r = 1; r < records.size(); ++r) {
            const CsvRecord& record = records[r];
            if (record.fields.size() != records.front().fields.size())
                continue; // the import names the line
            const auto text = [&](qsizetype column) {
                return column < 0 ? QString() : record.fields[std::size_t(column)].text;
            };
            bool whole = false;
            bool numeric = false;
            const int number = text(columns.parameter).trimmed().toInt(&whole);
            const int linkRange = text(columns.linkRange).trimmed().toInt(&numeric);
            const CatalogueRow* row = whole ? findCatalogueRow(number) : nullptr;
            if (!row || !numeric || blockOf(*row).linkRange != linkRange)
                continue; // no catalogue parameter: the open judges its value
            if (std::optional<QString> value = readValue(record.line, number, linkRange,
                                                         text(columns.value), text(columns.number)))
                fromNumbers.emplace(r, *value);
        }
        return fromNumbers;
    }

    const QStringList& faults() const { return m_faults; }
    const QStringList& outsideLimits() const { return m_outsideLimits; }

private:
    void fault(int line, const QString& what)
    {
        m_faults << QStringLiteral("%1, line %2: %3").arg(m_path).arg(line).arg(what);
    }

    // A text that is no value, worded as the import words it: one the field cannot hold as too
    // long for it.
    void notAValue(int line, const QString& value, ValueFault why)
    {
        const bool tooLong = why == ValueFault::TooLong;
        CsvFault worded(line, tooLong ? CsvFault::Reason::TooLong : CsvFault::Reason::NotAValue);
        worded.field = kValue;
        worded.text = value;
        worded.valueFault = why;
        worded.count = value.size();
        worded.limit = fields()[kValue].size;
        m_faults << english::csvFaultText(m_path, worded);
    }

    // The value the number gives when the row holds none; a fault for a value that is none, a
    // number that gives none or disagrees, a value outside its limits.
    std::optional<QString> readValue(int line, int number, int linkRange, const QString& value,
                                     const QString& shown)
    {
        const QString label = parameterLabel(number, linkRange);
        QString resolved = value;
        if (const std::optional<ValueFault> why =
                value.isEmpty() ? std::nullopt : valueFault(value)) {
            notAValue(line, value, *why);
            return std::nullopt;
        }
        // The number as export shows the value, with the description or, for a csv exported
        // before there was one, without it: the row is as export wrote it.
        const bool asExported = !value.isEmpty()
                                && (shown == valueNumber(m_description, number, linkRange, value)
                                    || shown == valueNumber(nullptr, number, linkRange, value));
        if (!shown.isEmpty() && !asExported) {
            const NumberValue read = valueOfNumber(m_description, number, linkRange, shown);
            if (!read.fault.isEmpty()) {
                fault(line, QStringLiteral("%1: %2 %3").arg(label, kNumberColumn, read.fault));
                return std::nullopt;
            }
            if (!value.isEmpty() && read.value != value) {
                fault(line, QStringLiteral("%1: %2 %3 is %4, not %5 %6")
                                .arg(label, fieldName(kValue), value,
                                     valueNumber(m_description, number, linkRange, value),
                                     kNumberColumn, shown));
                return std::nullopt;
            }
            resolved = read.value;
        }
        if (m_description && !resolved.isEmpty()) {
            if (std::optional<QString> breach =
                    limitBreach(*m_description, number, linkRange, resolved))
                m_outsideLimits
                    << QStringLiteral("%1, line %2: %3").arg(m_path).arg(line).arg(*breach);
        }
        if (value.isEmpty() && !resolved.isEmpty())
            return resolved;
        return std::nullopt;
    }

    QString m_path;
    const ParameterDescription* m_description;
    QStringList m_faults;
    QStringList m_outsideLimits;
};

} // namespace

ExportedCsvRows rowsFromExportedCsv(const QByteArray& csv, const QString& path,
                                    const ParameterDescription* description)
{
    const CsvRecords records = readCsvRecords(csv);
    ValueReader values(path, description);
    std::map<std::size_t, QString> fromNumbers;
    if (!records.fault && !records.records.empty())
        fromNumbers = values.read(records.records);
    if (!values.faults().isEmpty())
        return {{}, values.faults(), values.outsideLimits()};

    CsvImport imported = paramFileRowsFromCsv(csv, {kNumberColumn});
    if (imported.fault)
        return {{}, {english::csvFaultText(path, *imported.fault)}, {}};
    // Row n of the table is record n + 1, the header being record 0.
    for (const auto& [record, value] : fromNumbers)
        imported.rows[record - 1][kValue] = value;
    return {std::move(imported.rows), {}, values.outsideLimits()};
}

} // namespace tandrel
