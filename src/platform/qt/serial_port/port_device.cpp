/*
 * Maps a port number to a device path, and a path to the details shown for it. portDevice()
 * gathers the candidates, cheapest first, and choosePortDevice() ranks them. describePortDevice()
 * works the other way, matching a path against the listed devices.
 */
#include "platform/qt/port_device.h"

#include "platform/qt/user_settings.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tandrel {

QString choosePortDevice(int number, const QString& fromEnvironment, const QString& saved,
                         const std::vector<SerialPortEntry>& ports)
{
    // Taken even when no such device exists, so a wrong path fails at opening instead of quietly
    // leading to another device.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // A saved adapter that is unplugged now leaves the choice to the devices that are there.
    if (!saved.isEmpty() && !deviceIsMissing(saved))
        return saved;
    // Ports count from 1: with two devices, 2 takes ports[1] and 3 falls through to the built-in
    // name. Without the lower bound, 0 would pass the size test and index far outside the list.
    if (number >= 1 && std::size_t(number) <= ports.size())
        return ports[std::size_t(number - 1)].device;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(number);
#else
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
#endif
}

QString portDevice(int number)
{
    const QString fromEnvironment =
        qEnvironmentVariable(qPrintable(QStringLiteral("TANDREL_COM%1").arg(number)));
    if (!fromEnvironment.isEmpty())
        return fromEnvironment; // neither the settings file nor the devices are looked at
    const QString saved = openUserSettings()->value(setting::portDevice(number)).toString();
#ifdef Q_OS_WIN
    // With an empty list, a number that has nothing saved goes straight to its own COM name.
    return choosePortDevice(number, QString(), saved, {});
#else
    return choosePortDevice(number, QString(), saved, listSerialPorts());
#endif
}

PortDevice describePortDevice(const QString& path, const std::vector<SerialPortEntry>& ports)
{
    PortDevice device{path};
    const QString canonical = QFileInfo(path).canonicalFilePath();
    for (const SerialPortEntry& port : ports) {
        // Canonical paths let a by-id link match the device it leads to. A path that does not
        // exist has an empty one, which must not match another empty one.
        const bool same =
            port.device == path
            || (!canonical.isEmpty() && QFileInfo(port.device).canonicalFilePath() == canonical);
        if (same && port.usb) {
            device.description = port.description;
            device.serialNumber = port.serialNumber;
            break;
        }
    }
    return device;
}

bool deviceIsMissing(const QString& device)
{
#ifdef Q_OS_WIN
    Q_UNUSED(device);
    return false;
#else
    return !QFileInfo::exists(device);
#endif
}

QString windowsPortName(const QString& name)
{
    static const QRegularExpression numbered(QStringLiteral("^COM(\\d+)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // COM9 stays as it is and COM10 becomes \\.\COM10, the form Windows needs from 10 up.
    const QRegularExpressionMatch match = numbered.match(name);
    return match.hasMatch() && match.captured(1).toInt() >= 10 ? QStringLiteral("\\\\.\\") + name
                                                               : name;
}

} // namespace tandrel
