/*
 * Reads the driver's running totals of line errors and turns the difference between two readings
 * into event codes for SerialCommPort to post.
 */
#include "platform/qt/serial_line_errors.h"

#include "platform/api/comm_port.h"

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace tandrel {

std::optional<LineErrorCounts> readLineErrorCounts([[maybe_unused]] int descriptor)
{
#ifdef Q_OS_LINUX
    serial_icounter_struct counts{};
    // A driver without these counters fails the call; nullopt at opening makes SerialCommPort skip
    // its checks while that port stays open.
    if (descriptor < 0 || ::ioctl(descriptor, TIOCGICOUNT, &counts) != 0)
        return std::nullopt;
    return LineErrorCounts{counts.frame, counts.parity, counts.overrun, counts.brk,
                           counts.buf_overrun};
#else
    return std::nullopt;
#endif
}

// One code per kind, however many errors came between: frame going from 3 to 5 gives a single
// kFrame.
QList<int> newLineErrors(const LineErrorCounts& before, const LineErrorCounts& after)
{
    QList<int> codes;
    // Unequal rather than greater, so a counter that wrapped round still reports.
    if (after.brk != before.brk)
        codes << comm_event::kBreak;
    if (after.frame != before.frame)
        codes << comm_event::kFrame;
    if (after.overrun != before.overrun)
        codes << comm_event::kOverrun;
    if (after.bufOverrun != before.bufOverrun)
        codes << comm_event::kRxOver;
    if (after.parity != before.parity)
        codes << comm_event::kRxParity;
    return codes;
}

} // namespace tandrel
