#pragma once

#include <QString>

#include <algorithm>

namespace tandrel {

// The upper-case hexadecimal digit of the low four bits of `value`.
constexpr QLatin1Char upperHexDigit(unsigned value)
{
    return QLatin1Char("0123456789ABCDEF"[value & 0xF]);
}

// `value` as upper-case hexadecimal digits, zero-filled to `digits`: the form of the link's codes,
// data fields and sum checks. Built in place: every request frame makes a few of these.
inline QString upperHex(unsigned value, int digits)
{
    int length = 1;
    for (unsigned rest = value >> 4; rest != 0; rest >>= 4)
        ++length;
    QString text(std::max(length, digits), QLatin1Char('0'));
    for (qsizetype i = text.size() - 1; value != 0; --i, value >>= 4)
        text[i] = upperHexDigit(value);
    return text;
}

} // namespace tandrel
