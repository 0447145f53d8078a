/*
 * Converts parities and stop bits to their written form and back. The reverse lookups run the
 * listed values through the forward functions, so each spelling stands in one place only.
 */
#include "platform/api/line_settings_notation.h"

#include <array>

namespace tandrel {

namespace {

// A value missing from this list would still get its letter, but parityOfLetter would not find it.
constexpr std::array kParities = {Parity::None, Parity::Even, Parity::Odd, Parity::Mark,
                                  Parity::Space};
constexpr std::array kStopBits = {StopBits::One, StopBits::OneAndHalf, StopBits::Two};

} // namespace

QChar parityLetter(Parity parity)
{
    switch (parity) {
    case Parity::Even: return u'E';
    case Parity::Odd: return u'O';
    case Parity::Mark: return u'M';
    case Parity::Space: return u'S';
    case Parity::None: break;
    }
    return u'N';
}

std::optional<Parity> parityOfLetter(QChar letter)
{
    for (const Parity parity : kParities) {
        // Only the input is upper-cased, as parityLetter gives capitals: "e" finds Even.
        if (letter.toUpper() == parityLetter(parity))
            return parity;
    }
    return std::nullopt;
}

QString stopBitsText(StopBits stopBits)
{
    switch (stopBits) {
    case StopBits::OneAndHalf: return QStringLiteral("1.5");
    case StopBits::Two: return QStringLiteral("2");
    case StopBits::One: break;
    }
    return QStringLiteral("1");
}

std::optional<StopBits> stopBitsOfText(QStringView text)
{
    for (const StopBits stopBits : kStopBits) {
        // The match is exact: "1.0" gives nothing.
        if (text == stopBitsText(stopBits))
            return stopBits;
    }
    return std::nullopt;
}

} // namespace tandrel
