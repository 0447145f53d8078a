#include "port_words.h"

#include <algorithm>
#include <array>

namespace tandrel::cli {

namespace {

// Each parity and its letter, in the same order.
constexpr std::array kParities = {Parity::None, Parity::Even, Parity::Odd, Parity::Mark,
                                  Parity::Space};
constexpr char16_t kParityLetters[] = u"NEOMS";

} // namespace

std::optional<Parity> parityOfLetter(const QString& letter)
{
    const qsizetype index =
        letter.size() == 1 ? QStringView(kParityLetters).indexOf(letter.front().toUpper()) : -1;
    return index < 0 ? std::nullopt : std::optional<Parity>(kParities[std::size_t(index)]);
}

QString portFaultWords(PortFault fault)
{
    switch (fault) {
    case PortFault::InvalidPortNumber:
    case PortFault::NoSuchDevice: return QStringLiteral("no such device");
    case PortFault::NoPermission:
        return QStringLiteral("no permission to use it (add your user to the dialout group, "
                              "then log in again)");
    case PortFault::InUse: return QStringLiteral("in use by another program");
    case PortFault::AlreadyOpen: return QStringLiteral("already open");
    case PortFault::InvalidSettings:
        return QStringLiteral("the port does not take the line settings");
    case PortFault::SettingsRefused: return QStringLiteral("the device refuses the line settings");
    case PortFault::NotOpen: return QStringLiteral("the port is not open");
    case PortFault::DeviceIo: return QStringLiteral("the device refused the output");
    case PortFault::DeviceLost: break;
    }
    return QStringLiteral("the device went away");
}

QString lineErrorWords(LineEvent error)
{
    switch (error) {
    case LineEvent::Break: return QStringLiteral("a break");
    case LineEvent::FramingError: return QStringLiteral("a framing error");
    case LineEvent::Overrun: return QStringLiteral("an overrun: characters were lost");
    case LineEvent::ReceiveOverflow: return QStringLiteral("a receive buffer overflow");
    case LineEvent::ParityError: return QStringLiteral("a parity error");
    case LineEvent::CharactersReceived:
    case LineEvent::OutputDrained:
    case LineEvent::DeviceLost: break;
    }
    return QStringLiteral("an event that is no line error");
}

QString lineSettingsWords(const LineSettings& settings)
{
    const auto parity = std::find(kParities.begin(), kParities.end(), settings.parity);
    const QChar parityLetter = QChar(kParityLetters[parity - kParities.begin()]).toLower();
    const auto stopBits = [&] {
        switch (settings.stopBits) {
        case StopBits::OneAndHalf: return QStringLiteral("1.5");
        case StopBits::Two: return QStringLiteral("2");
        case StopBits::One: break;
        }
        return QStringLiteral("1");
    };
    return QStringLiteral("%1,%2,%3,%4")
        .arg(settings.baud)
        .arg(parityLetter)
        .arg(settings.dataBits)
        .arg(stopBits());
}

} // namespace tandrel::cli
