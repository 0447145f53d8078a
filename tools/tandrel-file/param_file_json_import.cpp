/*
 * Reads the JSON form of a parameter set back into rows whose fields stand in the order of
 * param_file::fields(). The text is parsed and its outer shape checked first; then convert()
 * checks each field of each parameter against the field's definition. The first fault ends the
 * import, and the result then carries the reason and no rows.
 */
#include "param_file_json_import.h"

#include "store/param_file_format.h"
#include "store/param_file_number.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <limits>

namespace tandrel {

namespace {

using namespace param_file;

// The keys of the fields, as paramFileJson() writes them.
constexpr std::pair<FieldIndex, const char*> kKeys[] = {
    {kGroup, "group"},       {kParameter, "number"},    {kName, "name"},
    {kReadCode, "readCode"}, {kWriteCode, "writeCode"}, {kLinkRange, "linkRange"},
    {kStation, "station"},   {kValue, "value"},
};

// The stored value of one field, or why the file cannot hold it.
QString convert(const QJsonValue& json, FieldIndex index, QLatin1String key, jet::Value& value)
{
    const jet::FieldDef& definition = fields()[index];
    // A key that is missing comes as undefined and is stored as a null, just like a written null.
    if (json.isNull() || json.isUndefined()) {
        value = jet::Null{};
        return {};
    }
    if (definition.type == jet::FieldType::Long) {
        // JSON numbers arrive as doubles, so the value is checked against the range of int before
        // it is stored as a 32-bit integer.
        const std::optional<int> whole =
            json.isDouble() ? wholeNumberWithin(json.toDouble(), std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max())
                            : std::nullopt;
        if (!whole)
            return QStringLiteral("its %1 is no whole number").arg(key);
        value = std::int32_t{*whole};
        return {};
    }
    if (!json.isString())
        return QStringLiteral("its %1 is no text").arg(key);
    const QString text = json.toString();
    // The size counts UTF-16 units, so a character beyond U+FFFF takes two places of the field.
    if (text.size() > definition.size)
        return QStringLiteral("its %1 has %2 characters, more than the %3 its field holds")
            .arg(key)
            .arg(text.size())
            .arg(definition.size);
    value = text;
    return {};
}

} // namespace

JsonImport paramFileRowsFromJson(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        return {
            {},
            QStringLiteral("no JSON at byte %1: %2").arg(error.offset).arg(error.errorString())};
    // object() gives an empty object when the document is an array, so it may be called before the
    // check.
    const QJsonObject top = document.object();
    if (!document.isObject() || !top.value(QLatin1String("parameters")).isArray())
        return {{}, QStringLiteral("no object with a \"parameters\" list")};
    const QJsonValue station = top.value(QLatin1String("station"));

    JsonImport result;
    const QJsonArray parameters = top.value(QLatin1String("parameters")).toArray();
    for (qsizetype at = 0; at < parameters.size(); ++at) {
        // The fault is returned in a fresh JsonImport, so rows already gathered are dropped. The
        // first object, at index 0, is named parameter 1.
        const auto fault = [&](const QString& why) {
            return JsonImport{{}, QStringLiteral("parameter %1: %2").arg(at + 1).arg(why)};
        };
        if (!parameters[at].isObject())
            return fault(QStringLiteral("no object"));
        const QJsonObject parameter = parameters[at].toObject();
        // The row has its full length from the start, because convert() writes into it by field
        // index and kKeys is not a list of positions.
        jet::Row row(kFieldCount, jet::Null{});
        for (const auto& [index, key] : kKeys) {
            const QLatin1String name(key);
            // contains() tells a missing station from a null one: the missing one takes the
            // document's station, while an explicit null stays null. If the document has no
            // station either, the value is undefined and becomes a null.
            const QJsonValue value =
                index == kStation && !parameter.contains(name) ? station : parameter.value(name);
            if (const QString why = convert(value, index, name, row[index]); !why.isEmpty())
                return fault(why);
        }
        result.rows.push_back(std::move(row));
    }
    return result;
}

} // namespace tandrel
