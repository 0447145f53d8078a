#pragma once

#include "platform/api/comm_port.h"

#include <QString>

// The window's words for the device behind a port number.

namespace tandrel {

// The tooltip of a "ﾎﾟｰﾄ番号" entry: the device's path and, for a USB adapter, its description
// and serial number, one to a line.
QString portDeviceToolTip(const PortDevice& device);

// The line of an error report that names the device the port tried: "デバイス: /dev/ttyUSB0".
QString triedDeviceLine(const QString& device);

} // namespace tandrel
