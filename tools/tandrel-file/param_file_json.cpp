/*
 * Builds the JSON document of a parameter table. Fields are looked up through the map of
 * fieldColumns(), turned into JSON values by their stored type, and gathered in one object per
 * row, beside two texts that rowValueNumber() derives from the same row. The station of the first
 * row stands for the whole document, and a row repeats it only when its own differs. The finished
 * text then passes once through withHiddenCharactersEscaped(), which works on the serialized form
 * because QJsonDocument itself would escape a backslash put into a value earlier.
 */
#include "param_file_json.h"

#include "overloaded.h"
#include "row_value_number.h"

#include "cli_model/shown_text.h"
#include "link/reply_line.h"
#include "store/param_file_format.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <variant>

namespace tandrel {

namespace {

using namespace param_file;

QJsonValue jsonValue(const jet::Value& value)
{
    return std::visit(Overloaded{
                          [](const jet::Null&) { return QJsonValue(); },
                          [](const QString& text) { return QJsonValue(text); },
                          [](std::int32_t whole) { return QJsonValue(whole); },
                          [](std::int64_t whole) { return QJsonValue(qint64{whole}); },
                          [](double real) { return QJsonValue(real); },
                          [](bool flag) { return QJsonValue(flag); },
                          [](const jet::DateTime& date) { return QJsonValue(date.days); },
                          [](const jet::Currency& money) {
                              return QJsonValue(static_cast<double>(money.tenThousandths)
                                                / 10000.0);
                          },
                          [](const jet::Undecoded&) { return QJsonValue(); },
                      },
                      value);
}

// `json` with each character that cannot be seen (model/shown_text.h) as a \u escape, which a
// JSON reader reads back as that character, so that none reaches a terminal. QJsonDocument
// escapes the C0 controls inside strings; the line feeds between its lines stay.
QByteArray withHiddenCharactersEscaped(const QByteArray& json)
{
    const QString text = QString::fromUtf8(json);
    QString escaped;
    escaped.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        // A character beyond U+FFFF takes two UTF-16 units and has to be judged as one code point.
        // A high surrogate at the end of the text or without its partner counts as a single unit.
        const bool pair =
            text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const char32_t c =
            pair ? QChar::surrogateToUcs4(text[at], text[at + 1]) : char32_t(text[at].unicode());
        for (qsizetype unit = at; unit < at + units; ++unit) {
            if (c != u'\n' && cannotBeSeen(c))
                escaped +=
                    QStringLiteral("\\u%1").arg(text[unit].unicode(), 4, 16, QLatin1Char('0'));
            else
                escaped += text[unit];
        }
        at += units;
    }
    return escaped.toUtf8();
}

} // namespace

QByteArray paramFileJson(const jet::Table& table, const ParameterDescription* description)
{
    const FieldColumns column = fieldColumns(table);
    auto field = [&column](const jet::Row& row, FieldIndex index) {
        return column[index] ? row[*column[index]] : jet::Value(jet::Null{});
    };
    // front() needs a row, so an empty table gives a null station.
    const QJsonValue station =
        table.rows.empty() ? QJsonValue() : jsonValue(field(table.rows.front(), kStation));

    // The station is left out here, as it is written only where it differs.
    static constexpr std::pair<FieldIndex, const char*> kKeys[] = {
        {kGroup, "group"},       {kParameter, "number"},    {kName, "name"},
        {kReadCode, "readCode"}, {kWriteCode, "writeCode"}, {kLinkRange, "linkRange"},
        {kValue, "value"},
    };
    QJsonArray parameters;
    for (const jet::Row& row : table.rows) {
        QJsonObject parameter;
        for (const auto& [index, key] : kKeys)
            parameter.insert(QLatin1String(key), jsonValue(field(row, index)));
        // With a first row of station 1, a row of station 1 gets no key and a row of station 2
        // gets its own. A null station after a first row that has one is written as an explicit
        // null, which the import keeps apart from a missing key.
        if (const QJsonValue own = jsonValue(field(row, kStation)); own != station)
            parameter.insert(QLatin1String("station"), own);
        const auto number = [&](const ParameterDescription* describing) {
            const QString shown = rowValueNumber(row, column, describing);
            return shown.isEmpty() ? QJsonValue() : QJsonValue(shown);
        };
        // The same row is numbered twice, first without a description and then with the given one;
        // when none is given, both keys hold the same text.
        parameter.insert(QLatin1String("decimal"), number(nullptr));
        parameter.insert(QLatin1String("valueNumber"), number(description));
        parameters.append(parameter);
    }
    const QJsonObject document{{QLatin1String("station"), station},
                               {QLatin1String("parameters"), parameters}};
    return withHiddenCharactersEscaped(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

} // namespace tandrel
