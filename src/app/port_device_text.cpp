/*
 * Words a port's device for tooltips and error reports; an empty description or serial number
 * drops its whole line, so the tooltip shows no blank one for it.
 */
#include "port_device_text.h"

namespace tandrel {

QString portDeviceToolTip(const PortDevice& device)
{
    QString text = device.path;
    if (!device.description.isEmpty())
        text += QLatin1Char('\n') + device.description;
    if (!device.serialNumber.isEmpty())
        text += QStringLiteral("\nシリアル番号: ") + device.serialNumber;
    return text;
}

QString triedDeviceLine(const QString& device)
{
    return QStringLiteral("デバイス: ") + device;
}

} // namespace tandrel
