/*
 * Reads and writes the parameter description as csv, and builds the default one from the
 * catalogue. Reading runs through DescriptionReader: the header settles which column each field
 * belongs to, then each row is matched with the catalogue, given its scale and sign, and only
 * after that its limits, which are counted in steps of that scale. Faults gather in one list, and
 * a single one withholds the whole description. Reader and writer share one table of column names.
 */
#include "parameter_description/parameter_description.h"

#include "english/csv_fault_english.h"
#include "model/param_catalogue.h"
#include "model/quick_boxes.h"
#include "store/csv_records.h"

#include <array>
#include <limits>

namespace tandrel {

namespace {

// These index kColumnNames and the array of texts that readRow fills, so their order must match
// the table and the field list in parameterDescriptionCsv. The needed columns stand first, up to
// kName, because the check for missing ones is a plain count; kColumnCount stays last.
enum Column {
    kNumber,
    kLinkRange,
    kGroup,
    kName,
    kUnit,
    kScale,
    kSigned,
    kMinimum,
    kMaximum,
    kDefault,
    kNote,
    kColumnCount
};

// A name too many does not compile, but one too few does, and leaves a null pointer at the end.
constexpr std::array<const char*, kColumnCount> kColumnNames{
    "number", "link range", "group",   "name",    "unit", "scale",
    "signed", "minimum",    "maximum", "default", "note"};

// The columns every row needs: they name the parameter.
constexpr int kNeededColumns = kName + 1;

// The quick panel's units: its boxes take values in steps of 0.01, beside "Hz" or a time label.
struct QuickUnit {
    int parameter;
    const char* unit;
};
constexpr std::array<QuickUnit, 5> kQuickUnits{{
    {4, "Hz"},
    {5, "Hz"},
    {7, "s"},
    {8, "s"},
    {26, "Hz"},
}};
constexpr Scale kQuickScale{1, 2};

// Quotes inside the text are doubled and the whole is put in quotes: 5" pipe becomes "5"" pipe".
// Other text goes out unchanged.
QString csvField(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')
        && !text.contains(u'\r'))
        return text;
    return QLatin1Char('"') + QString(text).replace(u'"', QStringLiteral("\"\""))
           + QLatin1Char('"');
}

// No limit gives an empty field, which differs from a limit of zero: at 0.01 that is written
// "0.00".
QString limitText(const std::optional<std::int32_t>& steps, Scale scale)
{
    return steps ? scaledText(*steps, scale) : QString();
}

// Reads the rows of one file, listing every fault with its line.
class DescriptionReader {
public:
    explicit DescriptionReader(const QString& path) : m_path(path) {}

    // Call this once per reader: the faults and columns gather in members that are not cleared. A
    // fault in the csv form or the header ends the reading, since the rows could not be assigned
    // to columns; a faulty row does not, so the rows after it are still checked.
    DescriptionRead read(const QByteArray& csv)
    {
        CsvRecords records = readCsvRecords(csv);
        if (records.fault)
            return {std::nullopt, {english::csvFaultText(m_path, *records.fault)}};
        if (records.records.empty())
            return {std::nullopt, {QStringLiteral("%1: empty, no header line").arg(m_path)}};
        if (!readHeader(records.records.front()))
            return {std::nullopt, m_faults};
        ParameterDescription description;
        for (std::size_t r = 1; r < records.records.size(); ++r)
            readRow(records.records[r], description);
        if (!m_faults.isEmpty())
            return {std::nullopt, m_faults};
        return {std::move(description), {}};
    }

private:
    void fault(int line, const QString& what)
    {
        m_faults << QStringLiteral("%1, line %2: %3").arg(m_path).arg(line).arg(what);
    }

    // Names must match exactly, in letter case and spaces too. All header faults are listed before
    // it returns, and testing the whole list at the end works because nothing has added to it
    // earlier.
    bool readHeader(const CsvRecord& header)
    {
        std::array<bool, kColumnCount> named{};
        for (const CsvField& field : header.fields) {
            int found = -1;
            for (int c = 0; c < kColumnCount; ++c) {
                if (field.text == QLatin1String(kColumnNames[c]))
                    found = c;
            }
            if (found < 0)
                fault(header.line, QStringLiteral("the column \"%1\" is none of %2")
                                       .arg(field.text, columnList()));
            else if (named[found])
                fault(header.line,
                      QStringLiteral("the column \"%1\" appears twice").arg(field.text));
            else
                named[found] = true;
            // An unknown column is pushed as well, to keep positions in step with the fields. Its
            // -1 never serves as an index, because it comes with a fault and read() then stops
            // before the rows.
            m_columns.push_back(found);
        }
        for (int c = 0; c < kNeededColumns; ++c) {
            if (!named[c])
                fault(header.line, QStringLiteral("the column \"%1\" is missing")
                                       .arg(QLatin1String(kColumnNames[c])));
        }
        return m_faults.isEmpty();
    }

    static QString columnList()
    {
        QStringList names;
        for (const char* name : kColumnNames)
            names << QLatin1String(name);
        return names.join(QStringLiteral(", "));
    }

    void readRow(const CsvRecord& record, ParameterDescription& description)
    {
        // Fields find their column by position alone, so a row of another length could put values
        // under the wrong names, or run past the end of its fields.
        if (record.fields.size() != m_columns.size()) {
            fault(record.line, QStringLiteral("%1 fields, the header has %2")
                                   .arg(record.fields.size())
                                   .arg(m_columns.size()));
            return;
        }
        // A column that the header leaves out stays an empty string here, and is then treated just
        // like an empty field.
        std::array<QString, kColumnCount> text;
        for (std::size_t i = 0; i < m_columns.size(); ++i)
            text[m_columns[i]] = record.fields[i].text.trimmed();

        // The list holds the faults of earlier rows too; comparing with this count tells whether
        // the present row added one.
        const int faultsBefore = int(m_faults.size());
        DescribedParameter row;
        if (!readName(record.line, text, row, description))
            return;
        row.unit = text[kUnit];
        row.note = text[kNote];
        if (!text[kScale].isEmpty()) {
            if (std::optional<Scale> scale = readScale(text[kScale]))
                row.scale = *scale;
            else
                fault(record.line, QStringLiteral("scale \"%1\" is not a positive decimal number")
                                       .arg(text[kScale]));
        } else if (!row.unit.isEmpty()) {
            // With neither unit nor scale the row keeps the scale 1, so its limits are read as
            // whole numbers.
            fault(record.line, QStringLiteral("unit \"%1\" without a scale").arg(row.unit));
        }
        if (text[kSigned] == QLatin1String("yes"))
            row.isSigned = true;
        else if (!text[kSigned].isEmpty() && text[kSigned] != QLatin1String("no"))
            fault(record.line,
                  QStringLiteral("signed is \"%1\", not yes, no or empty").arg(text[kSigned]));
        if (int(m_faults.size()) > faultsBefore)
            return; // the limits are read in the scale and the sign, which are wrong

        // A limit that cannot be read lists its own fault and comes back empty, so the comparisons
        // below skip it and add no second fault for the same cause.
        row.minimum = readLimit(record.line, "minimum", text[kMinimum], row);
        row.maximum = readLimit(record.line, "maximum", text[kMaximum], row);
        row.defaultValue = readLimit(record.line, "default", text[kDefault], row);
        // Compared in whole steps, so 9.50 and 10.00 at 0.01 are 950 and 1000. Equal limits pass.
        // The default is judged only when the limits are in order, as no value could lie within
        // crossed ones.
        if (row.minimum && row.maximum && *row.minimum > *row.maximum)
            fault(record.line, QStringLiteral("minimum %1 above the maximum %2")
                                   .arg(text[kMinimum], text[kMaximum]));
        else if (row.defaultValue
                 && ((row.minimum && *row.defaultValue < *row.minimum)
                     || (row.maximum && *row.defaultValue > *row.maximum)))
            fault(record.line, QStringLiteral("default %1 outside the limits").arg(text[kDefault]));
        // A row with a faulty limit is added too, so that a later row for the same parameter is
        // still found to be a repeat; read() discards the description in any case.
        description.parameters.push_back(std::move(row));
    }

    // Fills the four fields that identify the parameter, or lists one fault and returns false.
    // Group and name must equal the catalogue's, which catches a row whose number was changed by
    // mistake.
    bool readName(int line, const std::array<QString, kColumnCount>& text, DescribedParameter& row,
                  const ParameterDescription& description)
    {
        bool numberRead = false;
        bool rangeRead = false;
        row.number = text[kNumber].toInt(&numberRead);
        row.linkRange = text[kLinkRange].toInt(&rangeRead);
        const CatalogueRow* catalogued = numberRead ? findCatalogueRow(row.number) : nullptr;
        // toInt() gives 0 for text that is no number, so only the flags tell that from a real 0.
        // The null test must come before blockOf(), which takes the row itself.
        if (!catalogued || !rangeRead || blockOf(*catalogued).linkRange != row.linkRange) {
            fault(line, QStringLiteral("number \"%1\" in link range \"%2\" is no parameter of the "
                                       "catalogue")
                            .arg(text[kNumber], text[kLinkRange]));
            return false;
        }
        row.group = text[kGroup];
        row.name = text[kName];
        if (row.group != catalogued->group || row.name != catalogued->name) {
            fault(line, QStringLiteral("Pr.%1 is %2 %3 in the catalogue, not %4 %5")
                            .arg(row.number)
                            .arg(catalogued->group, catalogued->name, row.group, row.name));
            return false;
        }
        // Finds only rows added so far, so a repeat of a row that was turned away earlier is not
        // reported as one.
        if (description.find(row.number, row.linkRange)) {
            fault(line, QStringLiteral("Pr.%1 is described twice").arg(row.number));
            return false;
        }
        return true;
    }

    // Turns a limit or default in the row's unit into steps, so row.scale and row.isSigned must be
    // set before the call. Empty text means no limit and is no fault.
    std::optional<std::int32_t> readLimit(int line, const char* what, const QString& text,
                                          const DescribedParameter& row)
    {
        if (text.isEmpty())
            return std::nullopt;
        const auto steps = stepsOf(text, row.scale);
        if (const auto* why = std::get_if<ScaledNumberFault>(&steps)) {
            fault(line,
                  *why == ScaledNumberFault::NotANumber
                      ? QStringLiteral("%1 \"%2\" is not a number").arg(QLatin1String(what), text)
                      : QStringLiteral("%1 %2 is not a whole number of steps of %3")
                            .arg(QLatin1String(what), text, scaleText(row.scale)));
            return std::nullopt;
        }
        // The range is checked in 64 bits before the value is narrowed. Unsigned at 0.01, "655.35"
        // gives 65535 and passes, while "655.36" gives 65536 and is refused.
        const std::int64_t value = std::get<std::int64_t>(steps);
        const auto [lowest, highest] = heldSteps(row.isSigned);
        if (value < lowest || value > highest) {
            fault(line, QStringLiteral("%1 %2 is outside what %3 16 bits hold (%4 to %5)")
                            .arg(QLatin1String(what), text,
                                 QLatin1String(row.isSigned ? "signed" : "unsigned"),
                                 scaledText(lowest, row.scale), scaledText(highest, row.scale)));
            return std::nullopt;
        }
        return std::int32_t(value);
    }

    QString m_path;
    QStringList m_faults;
    std::vector<int> m_columns; // the column of each field, -1 for an unknown one
};

} // namespace

// Signed gives -32768 to 32767, unsigned 0 to 65535. The pair is 32 bits wide because neither
// 16-bit type could hold both ranges.
std::pair<std::int32_t, std::int32_t> heldSteps(bool isSigned)
{
    if (isSigned)
        return {std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()};
    return {0, std::numeric_limits<std::uint16_t>::max()};
}

// The pointer leads into the vector, so it is valid only until parameters changes or the
// description is destroyed.
const DescribedParameter* ParameterDescription::find(int number, int linkRange) const
{
    for (const DescribedParameter& parameter : parameters) {
        if (parameter.number == number && parameter.linkRange == linkRange)
            return &parameter;
    }
    return nullptr;
}

ParameterDescription builtInDescription()
{
    ParameterDescription description;
    for (const CatalogueRow& row : catalogueRows()) {
        DescribedParameter parameter;
        parameter.number = row.number;
        parameter.linkRange = blockOf(row).linkRange;
        parameter.group = row.group.toString();
        parameter.name = row.name.toString();
        for (const QuickUnit& quick : kQuickUnits) {
            // Both link range and number must match; a parameter that matches no entry keeps an
            // empty unit and the scale 1.
            if (parameter.linkRange == kQuickLinkRange && quick.parameter == row.number) {
                parameter.unit = QLatin1String(quick.unit);
                parameter.scale = kQuickScale;
            }
        }
        description.parameters.push_back(std::move(parameter));
    }
    return description;
}

QByteArray parameterDescriptionCsv(const ParameterDescription& description)
{
    QStringList header;
    for (const char* name : kColumnNames)
        header << QLatin1String(name);
    QString csv = header.join(u',') + u'\n';
    for (const DescribedParameter& p : description.parameters) {
        // A unit with the scale 1 must still have that scale written, since the reader refuses a
        // unit without one. The field stays empty only where there is no unit and the scale is 1.
        const bool scaled = !p.unit.isEmpty() || p.scale != Scale{};
        // The fields follow the order of Column, as the header does. Only the free texts go
        // through csvField, the rest being numbers, "yes" or empty.
        const QStringList fields{
            QString::number(p.number),
            QString::number(p.linkRange),
            csvField(p.group),
            csvField(p.name),
            csvField(p.unit),
            scaled ? scaleText(p.scale) : QString(),
            p.isSigned ? QStringLiteral("yes") : QString(),
            limitText(p.minimum, p.scale),
            limitText(p.maximum, p.scale),
            limitText(p.defaultValue, p.scale),
            csvField(p.note),
        };
        csv += fields.join(u',') + u'\n';
    }
    return csv.toUtf8();
}

DescriptionRead readParameterDescription(const QByteArray& csv, const QString& path)
{
    // A new reader for every call keeps the faults and columns of one file out of the next.
    return DescriptionReader(path).read(csv);
}

} // namespace tandrel
