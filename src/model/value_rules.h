#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <optional>

// What a value of the value table must be: it goes into the parameter file's six-character value
// field, and on the line inside a request frame as it is, where a control character (CR, LF,
// ENQ, ...) would end that frame early or start another request.

namespace tandrel {

inline constexpr qsizetype kValueCharacters = 6;

inline bool holdsControlCharacter(QStringView value)
{
    return std::any_of(value.begin(), value.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// Why `value` cannot be kept, in the operator's words ("制御文字があります"), or nothing.
inline std::optional<QString> valueFault(QStringView value)
{
    if (holdsControlCharacter(value))
        return QStringLiteral("制御文字があります");
    if (value.size() > kValueCharacters)
        return QStringLiteral("%1 文字を超えています").arg(kValueCharacters);
    return std::nullopt;
}

} // namespace tandrel
