#include "link/line_timing.h"

#include <algorithm>

namespace tandrel {

std::chrono::microseconds characterTime(const LineSettings& settings)
{
    const int parityBits = settings.parity == Parity::None ? 0 : 1;
    // Counted in half bits, for one and a half stop bits.
    const int stopHalfBits = settings.stopBits == StopBits::One          ? 2
                             : settings.stopBits == StopBits::OneAndHalf ? 3
                                                                         : 4;
    const qint64 halfBits = 2 * (1 + settings.dataBits + parityBits) + stopHalfBits;
    const qint64 baud = std::max(1, settings.baud);
    return std::chrono::microseconds{(halfBits * 1'000'000 + 2 * baud - 1) / (2 * baud)};
}

std::chrono::milliseconds fittingReplyTimeout(const LineSettings& settings)
{
    return std::chrono::ceil<std::chrono::milliseconds>(
        (kLongestRequestCharacters + kLongestReplyCharacters) * characterTime(settings)
        + kDriveAnswerTime);
}

} // namespace tandrel
