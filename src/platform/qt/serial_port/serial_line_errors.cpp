/*
 * Reads the Linux driver's error counters and turns two readings into events. The caller keeps the
 * earlier reading and replaces it after each comparison, so that an increase is told of once.
 */
#include "platform/qt/serial_line_errors.h"

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace tandrel {

std::optional<LineErrorCounts> readLineErrorCounts([[maybe_unused]] PortHandle port)
{
#ifdef Q_OS_LINUX
    serial_icounter_struct counts{};
    if (port < 0 || ::ioctl(port, TIOCGICOUNT, &counts) != 0)
        return std::nullopt;
    return LineErrorCounts{counts.frame, counts.parity, counts.overrun, counts.brk,
                           counts.buf_overrun};
#else
    return std::nullopt;
#endif
}

QList<LineEvent> newLineErrors(const LineErrorCounts& before, const LineErrorCounts& after)
{
    // Only a difference counts: five new framing errors give one FramingError, and a counter that
    // wrapped round still shows as changed.
    QList<LineEvent> codes;
    if (after.brk != before.brk)
        codes << LineEvent::Break;
    if (after.frame != before.frame)
        codes << LineEvent::FramingError;
    if (after.overrun != before.overrun)
        codes << LineEvent::Overrun;
    if (after.bufOverrun != before.bufOverrun)
        codes << LineEvent::ReceiveOverflow;
    if (after.parity != before.parity)
        codes << LineEvent::ParityError;
    return codes;
}

} // namespace tandrel
