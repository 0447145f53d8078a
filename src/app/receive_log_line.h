#pragma once

#include "link/inverter_link.h"

#include <QString>

namespace tandrel {

// A handled reply as one line of the receive log: "Pr.<parameter> = ", then a data field in the
// log's number form (loggedNumber() of link/reply_line.h) or, for a line without one, what
// follows the station as it came; then, when the link left characters of the line out, a mark
// that counts them; CR LF at the end. Noise that came before the reply's start character goes
// first, on a line of its own under Pr.-1. A `mark` (receive_log_mark.h) goes at the end of the
// reply's first line, which then ends in CR LF whatever the inverter sent.
QString receiveLogLine(const HandledReply& reply, const QString& mark = QString());

} // namespace tandrel
