#pragma once

#include <QString>

namespace tandrel {

// `value` as upper-case hexadecimal digits, zero-filled to `digits`: the form of the link's codes,
// data fields and sum checks.
inline QString upperHex(unsigned value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace tandrel
