/*
 * Turns the four texts of the settings panel into one LineSettings, all or nothing, and maps a
 * parity back to its list entry.
 */
#include "app/line_settings_choices.h"

#include "platform/api/line_settings_notation.h"

namespace tandrel {

namespace {

// Surrounding blanks are dropped, so " 9600 " gives 9600; an empty text or "8x" gives nothing
// instead of toInt's 0.
std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

// The parity by its first letter, the list texts being "Even", "Odd", "None".
std::optional<Parity> parityOfFirstLetter(const QString& text)
{
    // The empty check comes first because front() needs at least one character.
    return text.isEmpty() ? std::nullopt : parityOfLetter(text.front());
}

} // namespace

std::optional<LineSettings> lineSettingsOfChoices(const QString& baud, const QString& parity,
                                                  const QString& dataBits, const QString& stopBits)
{
    const std::optional<int> rate = wholeNumber(baud);
    const std::optional<Parity> parityBit = parityOfFirstLetter(parity);
    const std::optional<int> bits = wholeNumber(dataBits);
    const std::optional<StopBits> stops = stopBitsOfText(stopBits.trimmed());
    if (!rate || !parityBit || !bits || !stops)
        return std::nullopt;
    return LineSettings{*rate, *parityBit, *bits, *stops};
}

// The numbers must match the order of the entries in the parity list.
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

} // namespace tandrel
