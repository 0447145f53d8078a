#pragma once

#include "platform/api/comm_port.h"

#include <QList>

#include <optional>

namespace tandrel {

// The serial driver's running counts of line errors, where the platform keeps them.
struct LineErrorCounts {
    long frame = 0;
    long parity = 0;
    long overrun = 0; // the UART lost characters
    long brk = 0;
    long bufOverrun = 0; // the driver's receive buffer overflowed
};

// The platform's handle of an open port, as QSerialPort::handle() gives it (whose type Qt keeps
// private): a file descriptor, or a Windows HANDLE.
#ifdef Q_OS_WIN
using PortHandle = void*;
#else
using PortHandle = int;
#endif

// Nothing when the device keeps no counts (a pseudo-terminal, a platform without them).
std::optional<LineErrorCounts> readLineErrorCounts(PortHandle port);

// The line errors counted since `before`, one event per kind, in a fixed order.
QList<LineEvent> newLineErrors(const LineErrorCounts& before, const LineErrorCounts& after);

} // namespace tandrel
