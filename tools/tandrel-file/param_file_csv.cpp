/*
 * Renders a parameter table as CSV text. fieldColumns() tells for each known field which column of
 * the table holds it, if any, and that one map drives both the cells of a line and the number that
 * rowValueNumber() adds at its end. csvValue() picks the text of a cell by its stored type, so a
 * null stays apart from an empty text.
 */
#include "param_file_csv.h"

#include "overloaded.h"
#include "row_value_number.h"

#include "cli_model/shown_text.h"
#include "store/param_file_format.h"

#include <QLocale>
#include <QStringList>

#include <variant>

namespace tandrel {

namespace {

// Shown escaped as messages show it, since the csv goes to terminals too (show, git diff): an
// ESC or OSC sequence from a file must not reach one. CSV itself has no escape for it.
QString quoted(const QString& text)
{
    return QLatin1Char('"') + printable(text).replace(QLatin1Char('"'), QStringLiteral("\"\""))
           + QLatin1Char('"');
}

QString number(double value)
{
    // The shortest digits that read back as the same double: 0.1 prints as 0.1. QString::number()
    // ignores the locale, so no decimal comma can split the cell in two.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString csvValue(const jet::Value& value)
{
    return std::visit(Overloaded{
                          [](const jet::Null&) { return QString(); },
                          [](const QString& text) { return quoted(text); },
                          [](std::int32_t whole) { return QString::number(whole); },
                          [](std::int64_t whole) { return QString::number(whole); },
                          [](double real) { return number(real); },
                          [](bool flag) { return QString::number(flag ? 1 : 0); },
                          [](const jet::DateTime& date) { return number(date.days); },
                          [](const jet::Currency& money) {
                              // The amount is held as a whole count of ten-thousandths: 12345
                              // prints as 1.2345.
                              return number(static_cast<double>(money.tenThousandths) / 10000.0);
                          },
                          [](const jet::Undecoded&) { return QString(); },
                      },
                      value);
}

} // namespace

QString paramFileCsv(const jet::Table& table, const ParameterDescription* description)
{
    using namespace param_file;
    const FieldColumns column = fieldColumns(table);
    QStringList header;
    for (const jet::FieldDef& field : fields())
        header << field.name;
    header << kNumberColumn;

    QString csv = header.join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const jet::Row& row : table.rows) {
        QStringList line;
        for (const std::optional<std::size_t>& index : column)
            line << (index ? csvValue(row[*index]) : QString());
        const QString number = rowValueNumber(row, column, description);
        // quoted() would turn an empty number into two quote marks, which stand for an empty text
        // and not for a null.
        line << (number.isEmpty() ? QString() : quoted(number));
        csv += line.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return csv;
}

} // namespace tandrel
