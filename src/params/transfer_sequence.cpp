#include "params/transfer_sequence.h"

namespace tandrel {

namespace {

// Sets the high bit of a read code to make the code that writes the same parameter.
constexpr int kWriteCodeBit = 0x80;

QString twoHexDigits(int code)
{
    return QStringLiteral("%1").arg(code, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString rangeSelectionText(int linkRange)
{
    return QStringLiteral("FF%1").arg(linkRange, 2, 10, QLatin1Char('0'));
}

QString readCode(int number, int codeOffset)
{
    return twoHexDigits(number - codeOffset);
}

QString writeCode(int number, int codeOffset)
{
    return twoHexDigits(number - codeOffset + kWriteCodeBit);
}

} // namespace tandrel
