#pragma once

#include <QString>

#include <vector>

namespace tandrel {

// One serial device of this computer.
struct SerialPortEntry {
    QString device; // e.g. /dev/ttyUSB0, COM3
    QString description;
    QString maker;
    QString serialNumber;
    QString byIdName; // its name in /dev/serial/by-id, empty when it has none
    bool usb = false; // a USB adapter (it carries a USB vendor identifier)
};

// The serial devices in the order that "Com<n>" counts them: USB adapters first, in the order of
// their /dev/serial/by-id names, which stay the same from one plug-in to the next; then the
// others by device name, numbers compared as numbers (ttyS2 before ttyS10).
std::vector<SerialPortEntry> orderSerialPorts(std::vector<SerialPortEntry> ports);

// Gives each entry the name of the link in `byIdFolder` that leads to its device.
void nameSerialPortsById(std::vector<SerialPortEntry>& ports, const QString& byIdFolder);

// The serial devices Qt finds, named from /dev/serial/by-id and ordered as above.
std::vector<SerialPortEntry> listSerialPorts();

} // namespace tandrel
