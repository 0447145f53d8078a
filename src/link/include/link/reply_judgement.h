#pragma once

#include "link/reply_check.h"

#include <QString>

// Replies carry nothing that names their request, so a line is taken for the answer to the
// request on its way only when it can be that answer: a well-formed reply of a kind that answers
// the request, from the station that was asked. Every other line is set aside (shown, filed
// nowhere) and the exchange goes on waiting for its own reply within its timeout, so that a late
// reply, a babbling line or another station's reply is never filed under the awaited parameter.

namespace tandrel {

// The replies that can answer a request.
enum class AwaitedReply {
    Data,            // a parameter read: a data reply, or a NAK refusing it
    Acknowledgement, // a range selection or a write: an ACK, or a NAK refusing it
    Anything,        // a request typed by hand: whatever line comes first
};

// What a received line is to the exchange that awaits a reply.
enum class ReplyJudgement {
    Answered,  // the awaited reply: it ends the exchange
    WrongSum,  // a data reply from the awaited station whose sum check fails: it ends the exchange,
               // and what it carries is kept nowhere
    Garbled,   // ends the exchange like WrongSum: kept nowhere, the request not carried out
    Unawaited, // no exchange awaited a reply: shown, filed nowhere
    Surplus,   // a second reply to one request: set aside, filed nowhere
    // Set aside: shown, filed nowhere, and the exchange goes on waiting.
    Malformed,    // none of the protocol's forms
    OtherStation, // a reply that names another station than the one asked
    WrongKind,    // a reply of a kind that cannot answer the request
};

// `reply` was checked against `station`, the one the exchange asked.
ReplyJudgement judgeReply(const CheckedReply& reply, const QString& station, AwaitedReply awaited);

// Whether the line ends the exchange that awaits it.
inline bool endsExchange(ReplyJudgement judgement)
{
    return judgement == ReplyJudgement::Answered || judgement == ReplyJudgement::WrongSum
           || judgement == ReplyJudgement::Garbled;
}

} // namespace tandrel
