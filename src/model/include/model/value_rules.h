#pragma once

#include <QStringView>

#include <algorithm>
#include <optional>

// What a parameter value is: four upper-case hexadecimal digits, as a drive's data reply carries
// it and a write request sends it. The value table, the parameter file and its csv text hold
// nothing else, so that what a read files a write can send. A value also goes on the line inside
// a request frame as it is, where a control character (CR, LF, ENQ, ...) would end that frame
// early or start another request.

namespace tandrel {

// The parameter file's value field, which has room for more than a value.
inline constexpr qsizetype kValueCharacters = 6;
inline constexpr qsizetype kValueDigits = 4;

inline bool holdsControlCharacter(QStringView value)
{
    return std::any_of(value.begin(), value.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// Why a text is not a value; each front end words it.
enum class ValueFault {
    ControlCharacter,
    TooLong,          // more than kValueCharacters characters
    NotFourHexDigits, // anything else that is not kValueDigits upper-case hexadecimal digits
};

// Why `value` is not a parameter value, or nothing.
inline std::optional<ValueFault> valueFault(QStringView value)
{
    if (holdsControlCharacter(value))
        return ValueFault::ControlCharacter;
    if (value.size() > kValueCharacters)
        return ValueFault::TooLong;
    const auto upperHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
    };
    if (value.size() != kValueDigits || !std::all_of(value.begin(), value.end(), upperHexDigit))
        return ValueFault::NotFourHexDigits;
    return std::nullopt;
}

} // namespace tandrel
