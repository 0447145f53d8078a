#pragma once

// A request typed on the command line (`send`, `poll`), sent as the window's one-frame send
// sends it, and the words for its reply.

#include "link/reply_check.h"

#include <QString>
#include <QStringList>

namespace tandrel::cli {

// The request text as it goes into the frame. Throws UsageError for an empty text or one that
// holds a control character, which would end the frame early (model/frame_text_rules.h).
QString typedRequest(const QString& text);

// What a reply says: "data 01F4 (500)", "acknowledged", "refused (NAK, error code C)", or why
// it is none of the protocol's replies.
QString replyWords(const CheckedReply& reply, const QString& line);

// The reply as the fields of a polled row: the data field and its number; "ACK" or "NAK C" and
// nothing; for a reply that fails its checks "?" and nothing.
QStringList replyFields(const CheckedReply& reply);

} // namespace tandrel::cli
