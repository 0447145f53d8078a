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

// A parameter's value as the inverter carries it, in a data reply and in a write request: exactly
// four upper-case hexadecimal digits. The link takes no other data reply for an answer, so that
// what a read files a write can send again.
inline constexpr qsizetype kParameterValueDigits = 4;

inline bool isParameterValue(QStringView value)
{
    return value.size() == kParameterValueDigits
           && std::all_of(value.begin(), value.end(), [](QChar c) {
                  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
              });
}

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
