#include "app/line_settings_choices.h"

namespace tandrel {

namespace {

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

std::optional<Parity> parityOfLetter(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    switch (text.front().toLower().unicode()) {
    case u'e': return Parity::Even;
    case u'o': return Parity::Odd;
    case u'n': return Parity::None;
    case u'm': return Parity::Mark;
    case u's': return Parity::Space;
    default: return std::nullopt;
    }
}

std::optional<StopBits> stopBitsOf(const QString& text)
{
    for (const StopBits stopBits : {StopBits::One, StopBits::OneAndHalf, StopBits::Two})
        if (text.trimmed() == stopBitsText(stopBits))
            return stopBits;
    return std::nullopt;
}

} // namespace

std::optional<LineSettings> lineSettingsOfChoices(const QString& baud, const QString& parity,
                                                  const QString& dataBits, const QString& stopBits)
{
    const std::optional<int> rate = wholeNumber(baud);
    const std::optional<Parity> parityBit = parityOfLetter(parity);
    const std::optional<int> bits = wholeNumber(dataBits);
    const std::optional<StopBits> stops = stopBitsOf(stopBits);
    if (!rate || !parityBit || !bits || !stops)
        return std::nullopt;
    return LineSettings{*rate, *parityBit, *bits, *stops};
}

std::optional<int> parityChoiceIndex(Parity parity)
{
    switch (parity) {
    case Parity::Even: return 0;
    case Parity::Odd: return 1;
    case Parity::None: return 2;
    case Parity::Mark:
    case Parity::Space: break;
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

} // namespace tandrel
