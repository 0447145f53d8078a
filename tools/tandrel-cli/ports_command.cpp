// ports: the serial devices of this computer, in the order the window counts "Com<n>".

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"

#include "platform/qt/serial_port_list.h"

namespace tandrel::cli {

namespace {

const char* const kHelp =
    "usage: tandrel-cli ports\n"
    "Prints one line per serial device, its fields separated by tabs, \"-\" for one that is not\n"
    "known: the device, its description, its maker, its serial number and its name in\n"
    "/dev/serial/by-id. USB adapters come first, in the order of their /dev/serial/by-id names,\n"
    "then the others. Without TANDREL_COM<n> or a device saved for it, the window's \"Com<n>\" is\n"
    "the n-th device of this list.\n"
    "Exit status: 0, also when there is none; 2 wrong usage.\n";

// What the device tells of itself is outside text, which the console escapes field by field, a
// tab among what it escapes, so that the fields stay apart.
QString field(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

int portsCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    if (!parseCommand(parser, arguments, {}, QString::fromLatin1(kHelp)))
        return kDone;
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("ports takes no arguments")};
    const std::vector<SerialPortEntry> ports = listSerialPorts();
    for (const SerialPortEntry& port : ports)
        console.result(QStringList{field(port.device), field(port.description), field(port.maker),
                                   field(port.serialNumber), field(port.byIdName)});
    if (ports.empty())
        console.info(QStringLiteral("no serial devices found"));
    return kDone;
}

} // namespace tandrel::cli
