#include "params/transfer_sequence.h"

#include "model/hex_text.h"

namespace tandrel {

namespace {

// Sets the high bit of a read code to make the code that writes the same parameter.
constexpr int kWriteCodeBit = 0x80;

} // namespace

QString rangeSelectionText(int linkRange)
{
    return QStringLiteral("FF%1").arg(linkRange, 2, 10, QLatin1Char('0'));
}

QString readCode(int number, int codeOffset)
{
    return upperHex(unsigned(number - codeOffset), 2);
}

QString writeCode(int number, int codeOffset)
{
    return upperHex(unsigned(number - codeOffset + kWriteCodeBit), 2);
}

} // namespace tandrel
