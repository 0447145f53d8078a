#pragma once

// What the link reports during one exchange of tandrel-cli besides the line that ended it: the
// lines it set aside (the first in words; a babbling line may bring many) and the first line
// error, each noted in the frame log as it comes; and the outcomes worded from them.

#include "frame_log.h"

#include "link/inverter_link.h"
#include "link/reply_check.h"
#include "link/transfer_outcomes.h"

#include <QString>

#include <chrono>
#include <optional>

namespace tandrel::cli {

class ExchangeWatch {
public:
    ExchangeWatch(FrameLog& log, std::chrono::milliseconds replyTimeout)
        : m_log(log), m_replyTimeout(replyTimeout)
    {
    }

    void starting(AwaitedReply awaited);

    // The link's reports, handed on by its observer.
    void lineHandled(const HandledReply& reply);
    void lineError(LineEvent error);

    bool lineErrorCame() const { return m_lineError.has_value(); }
    // An acknowledgement of the station asked came late (link/reply_judgement.h), during the
    // quiet wait before its request went again: the drive has carried the write out.
    bool lateAcknowledgementCame() const { return m_lateAcknowledgement; }
    // Of an exchange that ended with a reply: a line error during it fails the station, whatever
    // the reply; otherwise Done, and the reply is the caller's to judge.
    CommandOutcome replied() const;
    // Of an exchange that ended without one; what was set aside instead is named.
    CommandOutcome noReply() const;

private:
    FrameLog& m_log;
    std::chrono::milliseconds m_replyTimeout;
    AwaitedReply m_awaited = AwaitedReply::Data;
    QString m_firstSetAside;
    int m_setAside = 0;
    std::optional<LineEvent> m_lineError;
    bool m_lateAcknowledgement = false;
};

// What was wrong with a reply that ended an exchange, or nothing when it is the one expected.
QString replyFault(const HandledReply& reply, ReplyVerdict expected);

// The port failed under an exchange.
CommandOutcome portFailed(PortFault fault);

// The log's failure as the outcome that ends the command, or nothing while it writes.
std::optional<CommandOutcome> logFailure(const FrameLog& log, const char* when);

} // namespace tandrel::cli
