/*
 * Gathers what happens around one request and turns it into an outcome. starting() clears the
 * state and must come before each request, or the faults of the last exchange would count against
 * the next; the link's reports then fill it through lineHandled() and lineError(), and replied()
 * or noReply() reads it at the end. The free functions put single faults of a reply, the port or
 * the log into words for the same outcomes.
 */
#include "exchange_watch.h"

#include "port_words.h"

#include "cli_model/shown_text.h"

namespace tandrel::cli {

namespace {

QString verdictFault(const CheckedReply& reply, ReplyVerdict expected, const QString& line)
{
    // An empty text means no fault. Past this point a Data or Acknowledged verdict is the wrong
    // kind of reply, which is what their cases below say.
    if (reply.verdict == expected)
        return {};
    switch (reply.verdict) {
    case ReplyVerdict::WrongSum:
        return QStringLiteral("the reply's sum check does not fit: ") + line;
    case ReplyVerdict::WrongStation:
        return QStringLiteral("the reply names station ") + reply.station;
    case ReplyVerdict::Refused:
        return QStringLiteral("the inverter refused the request (NAK, error code %1)")
            .arg(reply.errorCode);
    case ReplyVerdict::Malformed:
        return QStringLiteral("the reply is none of the protocol's forms: ") + line;
    case ReplyVerdict::Data: return QStringLiteral("a data reply where an acknowledgement was due");
    case ReplyVerdict::Acknowledged:
        return QStringLiteral("an acknowledgement where a data reply was due");
    }
    return {};
}

} // namespace

void ExchangeWatch::starting(AwaitedReply awaited)
{
    m_lineError.reset();
    m_lateAcknowledgement = false;
    m_awaited = awaited;
    m_firstSetAside.clear();
    m_setAside = 0;
}

void ExchangeWatch::lineHandled(const HandledReply& reply)
{
    // The line is logged before it is judged, so the frame log also holds those that are passed
    // over below.
    m_log.lineIn(reply.line);
    // This does not return: the flag must be set whatever follows, and the line still goes through
    // the tests below like other late replies.
    if (reply.judgement == ReplyJudgement::Late
        && reply.checked.verdict == ReplyVerdict::Acknowledged) {
        m_log.note(QStringLiteral("a late acknowledgement"));
        m_lateAcknowledgement = true;
    }
    // A reply that ends the exchange is judged by the caller, and one that nobody awaited is no
    // fault of this exchange; neither is counted as set aside.
    if (endsExchange(reply.judgement) || reply.judgement == ReplyJudgement::Unawaited)
        return;
    // It ends the transfer as out of step, which says so.
    if (reply.judgement == ReplyJudgement::Surplus) {
        m_log.note(QStringLiteral("a second reply to one request"));
        return;
    }
    // An earlier request's answer: nothing this exchange needs to hear of.
    if (reply.judgement == ReplyJudgement::Late) {
        m_log.note(QStringLiteral("set aside: a late reply to an earlier request"));
        return;
    }
    const QString fault = replyFault(
        reply, m_awaited == AwaitedReply::Data ? ReplyVerdict::Data : ReplyVerdict::Acknowledged);
    m_log.note(QStringLiteral("set aside: ") + fault);
    // Only the first fault is kept in words, however many lines come. After three such lines the
    // count is 3, and noReply() names the first and adds 2 more. Late and surplus replies have
    // returned above and do not count.
    if (m_setAside++ == 0)
        m_firstSetAside = fault;
}

void ExchangeWatch::lineError(LineEvent error)
{
    m_log.note(QStringLiteral("the port reported ") + lineErrorWords(error));
    // Later errors are logged but do not replace the first, which is the one replied() reports.
    if (!m_lineError)
        m_lineError = error;
}

CommandOutcome ExchangeWatch::replied() const
{
    // Comes before any look at the reply, so even a well-formed one does not save an exchange with
    // a line error. The last field tells whether lines were set aside.
    if (m_lineError)
        return {CommandOutcome::Kind::StationFailed,
                QStringLiteral("the port reported %1").arg(lineErrorWords(*m_lineError)),
                m_setAside > 0};
    return {};
}

CommandOutcome ExchangeWatch::noReply() const
{
    QString message = QStringLiteral("no reply within %1 ms").arg(m_replyTimeout.count());
    // Logged before the set-aside text is added, since those lines already have notes of their own
    // in the log.
    m_log.note(message);
    // What came instead is what the user needs to find the fault.
    if (m_setAside > 0)
        message +=
            QStringLiteral("; set aside: ") + m_firstSetAside
            + (m_setAside > 1
                   ? QStringLiteral(" (and %1 more)").arg(counted(m_setAside - 1, "line", "lines"))
                   : QString());
    return {CommandOutcome::Kind::StationFailed, message, m_setAside > 0};
}

QString replyFault(const HandledReply& reply, ReplyVerdict expected)
{
    // A garbled line is reported as such without consulting its verdict.
    if (reply.judgement == ReplyJudgement::Garbled)
        return QStringLiteral("the reply is garbled: ") + reply.line;
    return verdictFault(reply.checked, expected, reply.line);
}

CommandOutcome portFailed(PortFault fault)
{
    return {CommandOutcome::Kind::PortFailed,
            QStringLiteral("the port failed: ") + portFaultWords(fault)};
}

// `when` is appended to the log's own failure text to say at what point the command ended.
std::optional<CommandOutcome> logFailure(const FrameLog& log, const char* when)
{
    if (log.failure().isEmpty())
        return std::nullopt;
    return CommandOutcome{CommandOutcome::Kind::LogFailed,
                          log.failure() + QStringLiteral("; ") + QLatin1String(when)};
}

} // namespace tandrel::cli
