#pragma once

#include "link/reply_check.h"

#include <QString>

// Replies carry nothing that names their request, so a line is taken for the answer to the
// request on its way only when it can be that answer: a well-formed reply of a kind that answers
// the request, from the station that was asked. A reply of the station asked that came damaged
// answers it too, as a request not carried out. Every other line is set aside (shown, filed
// nowhere) and the exchange goes on waiting for its own reply within its timeout, so that a late
// reply, a babbling line or another station's reply is never filed under the awaited parameter.
// A line that only a second answer to one request can be shows the line out of step.

namespace tandrel {

// The replies that can answer a request.
enum class AwaitedReply {
    Data,            // a parameter read: a data reply, or a NAK refusing it
    Acknowledgement, // a write: an ACK, or a NAK refusing it
    RangeSelection,  // an ACK, or a NAK refusing it; a data reply here answers some read
    Anything,        // a request typed by hand: whatever line comes first
};

// What a received line is to the exchange that awaits a reply.
enum class ReplyJudgement {
    Answered, // the awaited reply: it ends the exchange
    // The station asked answered, but the request was not carried out: the exchange ends, and
    // what the line carries is kept nowhere.
    WrongSum,  // a data reply whose sum check fails
    Garbled,   // a line that starts as a reply of the station asked but is none of the forms
    Unawaited, // no exchange awaited a reply: shown, filed nowhere
    // A reply of the station asked that came after its exchange had ended unanswered, or while
    // the next exchange waited for the line to settle: shown, filed nowhere.
    Late,
    // Set aside: shown, filed nowhere, and the exchange goes on waiting.
    Malformed,    // none of the protocol's forms
    OtherStation, // a reply that names another station than the one asked
    WrongKind,    // a reply of a kind that cannot answer the request
    // A reply beyond one per request (a twin of the last answer, a data reply where a range
    // selection awaits its ACK): the line is out of step. Shown, filed nowhere.
    Surplus,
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
