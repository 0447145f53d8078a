#pragma once

#include "platform/api/comm_port.h"
#include "platform/qt/serial_port_list.h"

#include <QString>

#include <vector>

namespace tandrel {

// The device that "Com<n>" stands for, in this order: `fromEnvironment` (TANDREL_COM<n>) when not
// empty; `saved` (ports/com<n> in the settings file) when not empty and the device is there; the
// n-th of `ports`; /dev/ttyS<n-1> (COM<n> on Windows).
QString choosePortDevice(int number, const QString& fromEnvironment, const QString& saved,
                         const std::vector<SerialPortEntry>& ports);

// The rule over this computer: the environment, the settings file and the serial devices (the
// device list only where devices are files; on Windows COM<n> names the port itself).
QString portDevice(int number);

// The device of `path` with what `ports` tells of it: a USB adapter's description and serial
// number. `path` may be a link to the device (a /dev/serial/by-id name).
PortDevice describePortDevice(const QString& path, const std::vector<SerialPortEntry>& ports);

// True when the device is certainly not there: where devices are files, no file has the name.
// On Windows a port name is no file name, and the port itself tells when it cannot open.
bool deviceIsMissing(const QString& device);

// A port name as Windows opens it: COM10 and above only as \\.\COM10; others as they are.
QString windowsPortName(const QString& name);

} // namespace tandrel
