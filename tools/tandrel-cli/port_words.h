#pragma once

// The port's reasons and the line settings in tandrel-cli's words.

#include "platform/api/comm_port.h"

#include <QString>

#include <optional>

namespace tandrel::cli {

// Why the port failed, to follow "DEVICE: " or "the port failed: ".
QString portFaultWords(PortFault fault);
// A line error the port reported: "a framing error".
QString lineErrorWords(LineEvent error);
// "4800,n,7,1": baud rate, parity letter, data bits, stop bits.
QString lineSettingsWords(const LineSettings& settings);

} // namespace tandrel::cli
