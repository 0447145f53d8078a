#pragma once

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

// Why a value cannot be kept; each front end words it.
enum class ValueFault {
    ControlCharacter,
    TooLong, // more than kValueCharacters characters
};

// Why `value` cannot be kept, or nothing.
inline std::optional<ValueFault> valueFault(QStringView value)
{
    if (holdsControlCharacter(value))
        return ValueFault::ControlCharacter;
    if (value.size() > kValueCharacters)
        return ValueFault::TooLong;
    return std::nullopt;
}

} // namespace tandrel
