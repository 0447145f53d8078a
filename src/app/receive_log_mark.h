#pragma once

#include "link/inverter_link.h"

#include <QString>

// Why a line of the receive log stored nothing for its parameter, as a short mark the log puts
// after the line's text: a reply that refused, failed its sum check, came garbled, or was set
// aside as no answer to the request on its way. Lines of stored values, replies that did what
// was asked, and lines no exchange awaited (the answer to 1ﾃﾞｰﾀ送信) carry none.

namespace tandrel {

// `reading`: a read awaited the line, so that a NAK refused a read rather than a write.
QString storedNothingMark(const HandledReply& reply, bool reading);

} // namespace tandrel
