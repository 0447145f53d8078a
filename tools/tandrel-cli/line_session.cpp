#include "line_session.h"

#include "cli_model/parameter_label.h"
#include "port_words.h"
#include "stop_signals.h"

#include "cli_model/shown_text.h"
#include "model/value_rules.h"
#include "params/transfer_run.h"

#include <algorithm>

namespace tandrel::cli {

namespace {

QString what(const TransferItem& item)
{
    if (item.kind == TransferItem::Kind::RangeSelection)
        return QStringLiteral("selecting link range %1").arg(item.linkRange);
    return parameterLabel(item.number, item.linkRange);
}

// What was wrong with a reply that came, or nothing when it is the one expected.
QString replyFault(const CheckedReply& reply, ReplyVerdict expected, const QString& line)
{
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

// A value the table keeps (see value_rules.h) and that is a number: hexadecimal digits only.
bool isValueField(const QString& data)
{
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
    };
    return !data.isEmpty() && !valueFault(data)
           && std::all_of(data.begin(), data.end(), isHexDigit);
}

} // namespace

LineSession::LineSession(const SessionSettings& settings, FrameLog& log, ProgressBar& progress)
    : m_settings(settings), m_log(log), m_progress(progress),
      m_link(m_port, *this, settings.replyTimeout)
{
}

QString LineSession::open()
{
    try {
        m_port.setLineSettings(m_settings.line);
    } catch (const PortError& error) {
        m_settingsRefused = true;
        return portFaultWords(error.fault) + QLatin1Char(' ') + lineSettingsWords(m_settings.line);
    }
    try {
        m_port.setDevice(m_settings.device);
        m_port.setPortOpen(true);
    } catch (const PortError& error) {
        return m_settings.device + QStringLiteral(": ") + portFaultWords(error.fault);
    }
    return {};
}

// The command line's judgement of a run: the reply that ended each exchange (the link set aside
// what could not answer it) must carry the request out, and the first request that fails ends the
// run with an outcome that names it; a read that leaves parameters out goes on past a NAK or a
// missing reply. A stop asked for by a signal keeps the next request back.
class LineSession::StrictRun : public TransferFrontEnd {
public:
    StrictRun(LineSession& session, Direction direction, const QString& station, ValueTable& values,
              OnFailure onFailure)
        : m_session(session), m_direction(direction), m_station(station), m_values(values),
          m_onFailure(onFailure)
    {
    }

    // How the last request went when it ended the run.
    Outcome outcome;
    int parametersDone = 0;
    std::vector<LeftOut> leftOut;

private:
    bool filed(const TransferItem& item) const
    {
        return item.kind == TransferItem::Kind::ParameterRequest && m_direction == Direction::Read;
    }

    bool stopRequested() const override { return stopSignal() != 0; }

    std::optional<Request> requestGoingOut(const TransferItem& item, TransferCount count) override
    {
        if (stopSignal() != 0) {
            outcome = {Outcome::Kind::Stopped, {}};
            return std::nullopt;
        }
        if (std::optional<Outcome> failed = m_session.logFailure("nothing more is sent")) {
            end(item, std::move(*failed));
            return std::nullopt;
        }
        // The request's label is made only for a bar that is drawn.
        if (m_session.m_progress.drawn())
            m_session.m_progress.show(count.done, count.total, what(item), m_station);
        m_session.exchangeStarting(item.awaited);
        return Request{m_station, item.text};
    }

    bool carriedOut(const TransferItem& item) override
    {
        m_refused = false;
        outcome = m_session.replied(m_reply);
        if (!outcome.done())
            return false;
        m_refused = m_reply.verdict == ReplyVerdict::Refused;
        const QString fault =
            replyFault(m_reply, filed(item) ? ReplyVerdict::Data : ReplyVerdict::Acknowledged,
                       m_session.m_lastLine);
        if (!fault.isEmpty())
            outcome = {Outcome::Kind::StationFailed, fault};
        else if (filed(item) && !isValueField(m_reply.data))
            outcome = {Outcome::Kind::StationFailed,
                       QStringLiteral("the reply's data field is no value: ") + m_reply.data};
        return outcome.done();
    }

    bool goOnAfter(const TransferItem& item, RequestOutcome result) override
    {
        if (std::optional<Outcome> failed = m_session.logFailure("stopped after this request")) {
            end(item, std::move(*failed));
            return false;
        }
        switch (result) {
        case RequestOutcome::CarriedOut:
            if (item.kind == TransferItem::Kind::ParameterRequest)
                ++parametersDone;
            if (filed(item))
                m_values.set(item.number, item.linkRange, m_reply.data);
            return true;
        case RequestOutcome::Refused: break; // judged by carriedOut()
        case RequestOutcome::NoReply: outcome = m_session.noReply(); break;
        case RequestOutcome::PortFailed:
        case RequestOutcome::Ending: outcome = m_session.portFailed(); break;
        }
        // Nothing at all, or a NAK: what a drive variant says of a parameter it lacks. Lines
        // that could not answer the request speak of a fault on the line instead.
        const bool noValue = (result == RequestOutcome::NoReply && !outcome.setAside) || m_refused;
        end(item, std::move(outcome));
        if (filed(item) && noValue && m_onFailure == OnFailure::LeaveOut) {
            leftOut.push_back({item.number, item.linkRange, outcome.message});
            return true;
        }
        return false;
    }

    // `item` failed as `failed`, now named by its station and request: the end of the run, unless
    // the parameter is left out.
    void end(const TransferItem& item, Outcome failed)
    {
        m_session.m_progress.clear();
        outcome = std::move(failed);
        outcome.message =
            QStringLiteral("station %1, %2: %3").arg(m_station, what(item), outcome.message);
    }

    LineSession& m_session;
    Direction m_direction;
    QString m_station;
    ValueTable& m_values;
    OnFailure m_onFailure;
    CheckedReply m_reply;
    bool m_refused = false; // the last reply was a NAK
};

Outcome LineSession::run(const TransferPlan& plan, Direction direction, const QString& station,
                         ValueTable& values, OnFailure onFailure)
{
    StrictRun strict(*this, direction, station, values, onFailure);
    const TransferEnd end = runTransfer(plan, m_link, strict);
    m_progress.clear();
    Outcome outcome;
    if (end.kind == TransferEnd::Kind::Stopped)
        outcome.kind = Outcome::Kind::Stopped;
    else if (end.kind != TransferEnd::Kind::Complete)
        outcome = strict.outcome; // ended by a request, or held back by a signal or a failed log
    outcome.parameters =
        static_cast<int>(std::count_if(plan.begin(), plan.end(), [](const TransferItem& item) {
            return item.kind == TransferItem::Kind::ParameterRequest;
        }));
    outcome.parametersDone = strict.parametersDone;
    outcome.leftOut = std::move(strict.leftOut);
    return outcome;
}

Outcome LineSession::ask(const QString& station, const QString& request, AwaitedReply awaited,
                         CheckedReply& reply)
{
    if (stopSignal() != 0)
        return {Outcome::Kind::Stopped, {}};
    // None once the log has failed; one during which it failed ends as LogFailed when done.
    if (std::optional<Outcome> failed = logFailure("nothing more is sent"))
        return *failed;
    m_link.setReplyTarget({ReplyTarget::kNowhere, 0});
    exchangeStarting(awaited);
    const ExchangeResult result = m_link.exchange(station, request, awaited);
    const Outcome outcome = result == ExchangeResult::Replied   ? replied(reply)
                            : result == ExchangeResult::NoReply ? noReply()
                                                                : portFailed();
    return logFailure("stopped after this request").value_or(outcome);
}

std::optional<Outcome> LineSession::logFailure(const char* when) const
{
    if (m_log.failure().isEmpty())
        return std::nullopt;
    return Outcome{Outcome::Kind::LogFailed,
                   m_log.failure() + QStringLiteral("; ") + QLatin1String(when)};
}

void LineSession::exchangeStarting(AwaitedReply awaited)
{
    m_lineError.reset();
    m_awaited = awaited;
    m_firstSetAside.clear();
    m_setAside = 0;
}

Outcome LineSession::replied(CheckedReply& reply)
{
    if (m_lineError)
        return {Outcome::Kind::StationFailed,
                QStringLiteral("the port reported %1").arg(lineErrorWords(*m_lineError)),
                m_setAside > 0};
    reply = m_lastReply;
    return {};
}

Outcome LineSession::noReply()
{
    QString message = QStringLiteral("no reply within %1 ms").arg(m_settings.replyTimeout.count());
    m_log.note(message);
    // What came instead is what the user needs to find the fault.
    if (m_setAside > 0)
        message +=
            QStringLiteral("; set aside: ") + m_firstSetAside
            + (m_setAside > 1
                   ? QStringLiteral(" (and %1 more)").arg(counted(m_setAside - 1, "line", "lines"))
                   : QString());
    return {Outcome::Kind::StationFailed, message, m_setAside > 0};
}

Outcome LineSession::portFailed() const
{
    return {Outcome::Kind::PortFailed,
            QStringLiteral("the port failed: ") + portFaultWords(m_link.portFailure())};
}

// Logged as it went out, after any wait for the line to settle.
void LineSession::frameSent(const QString& frame)
{
    m_log.frameOut(frame);
}

void LineSession::replyHandled(const HandledReply& reply)
{
    m_log.lineIn(reply.line);
    if (endsExchange(reply.judgement)) {
        m_lastLine = reply.line;
        m_lastReply = reply.checked;
        return;
    }
    if (reply.judgement == ReplyJudgement::Unawaited)
        return;
    const QString fault = replyFault(reply.checked,
                                     m_awaited == AwaitedReply::Data ? ReplyVerdict::Data
                                                                     : ReplyVerdict::Acknowledged,
                                     reply.line);
    m_log.note(QStringLiteral("set aside: ") + fault);
    if (m_setAside++ == 0)
        m_firstSetAside = fault;
}

void LineSession::lineError(LineEvent error)
{
    m_log.note(QStringLiteral("the port reported ") + lineErrorWords(error));
    if (!m_lineError)
        m_lineError = error;
}

void LineSession::portLost()
{
    m_log.note(portFaultWords(PortFault::DeviceLost));
}

} // namespace tandrel::cli
