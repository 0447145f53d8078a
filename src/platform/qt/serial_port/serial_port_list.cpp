/*
 * Lists the serial devices in a repeatable order, so that a port number keeps its meaning. Qt
 * supplies the devices, the by-id links give them lasting names, and the sort relies on those
 * names.
 */
#include "platform/qt/serial_port_list.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

#include <algorithm>
#include <tuple>

namespace tandrel {

namespace {

const QString kByIdFolder = QStringLiteral("/dev/serial/by-id");

// "ttyS10" as ("ttyS", 10), so that numbered devices sort by number.
std::pair<QString, qulonglong> nameAndNumber(const QString& device)
{
    qsizetype digits = device.size();
    while (digits > 0 && device[digits - 1].isDigit())
        --digits;
    // A name without digits gets the number 0, as does one whose digits overflow; the full device
    // name, last in the sort key, then settles ties.
    return {device.left(digits), device.mid(digits).toULongLong()};
}

} // namespace

std::vector<SerialPortEntry> orderSerialPorts(std::vector<SerialPortEntry> ports)
{
    // Compared from left to right, with false before true, so !usb puts the adapters first. Other
    // devices get an empty name here, which leaves their order to the device name and number.
    const auto key = [](const SerialPortEntry& port) {
        // A USB adapter without a by-id name comes after those with one.
        return std::make_tuple(!port.usb, port.byIdName.isEmpty(),
                               port.usb ? port.byIdName : QString(), nameAndNumber(port.device),
                               port.device);
    };
    std::stable_sort(
        ports.begin(), ports.end(),
        [&](const SerialPortEntry& a, const SerialPortEntry& b) { return key(a) < key(b); });
    return ports;
}

void nameSerialPortsById(std::vector<SerialPortEntry>& ports, const QString& byIdFolder)
{
    // Links to device files are listed only with QDir::System. Sorting by name makes the choice
    // repeatable when several links lead to one device: the first wins.
    const QFileInfoList links =
        QDir(byIdFolder).entryInfoList(QDir::System | QDir::Files, QDir::Name);
    for (SerialPortEntry& port : ports) {
        const QString device = QFileInfo(port.device).canonicalFilePath();
        for (const QFileInfo& link : links) {
            if (!device.isEmpty() && link.canonicalFilePath() == device) {
                port.byIdName = link.fileName();
                break;
            }
        }
    }
}

std::vector<SerialPortEntry> listSerialPorts()
{
    std::vector<SerialPortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.push_back({info.systemLocation(), info.description(), info.manufacturer(),
                         info.serialNumber(), QString(), info.hasVendorIdentifier()});
    // Names must be filled in before ordering, which reads them.
    nameSerialPortsById(ports, kByIdFolder);
    return orderSerialPorts(std::move(ports));
}

} // namespace tandrel
