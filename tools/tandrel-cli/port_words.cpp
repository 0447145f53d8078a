/*
 * Puts port faults, line events and line settings into phrases that callers set into longer
 * messages. Both switches list their enumerators without a default, which lets a compiler warn
 * about one left out, and the return after each switch still gives text for whatever breaks out.
 */
#include "port_words.h"

#include "platform/api/line_settings_notation.h"

namespace tandrel::cli {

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
    // This text and the one for SettingsRefused end in "line settings" so that LineSession::open()
    // can append the settings themselves.
    case PortFault::InvalidSettings:
        return QStringLiteral("the port does not take the line settings");
    case PortFault::SettingsRefused: return QStringLiteral("the device refuses the line settings");
    case PortFault::NotOpen: return QStringLiteral("the port is not open");
    case PortFault::DeviceIo: return QStringLiteral("the device refused the output");
    case PortFault::DeviceLost: break;
    }
    return QStringLiteral("the device went away");
}

// Each phrase brings its own article, as it completes "the port reported ...".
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
    // Each chained arg() fills the lowest-numbered place left, so the order of the calls is the
    // order of the fields: 9600 baud and 8 data bits give "9600,<parity>,8,<stop bits>".
    return QStringLiteral("%1,%2,%3,%4")
        .arg(settings.baud)
        .arg(parityLetter(settings.parity).toLower())
        .arg(settings.dataBits)
        .arg(stopBitsText(settings.stopBits));
}

} // namespace tandrel::cli
