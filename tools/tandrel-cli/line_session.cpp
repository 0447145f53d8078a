/*
 * Carries out transfer plans and single requests over one serial port and turns the way they ended
 * into a CommandOutcome. open() has to succeed first. During an exchange the link calls back into
 * the observer methods, which pass frames and a lost port to the log, and replies and line errors
 * to the watch. run() and ask() share the set of stations heard and the count of repeated
 * requests, so an answer to one bears on how the other treats a silent station.
 */
#include "line_session.h"

#include "port_words.h"
#include "retry_rule.h"
#include "stop_signals.h"

#include "params/transfer_run.h"

#include <algorithm>

namespace tandrel::cli {

// The link is built on m_port and on this object as its observer, so m_port must stay declared
// before m_link. The log and the progress bar are kept by reference and must outlive the session.
LineSession::LineSession(const SessionSettings& settings, FrameLog& log, ProgressBar& progress)
    : m_settings(settings), m_log(log), m_progress(progress), m_watch(log, settings.replyTimeout),
      m_link(m_port, *this, settings.replyTimeout)
{
}

QString LineSession::open()
{
    // The settings are tried apart from the device, so that settingsRefused() can tell the two
    // failures apart: only a refusal here sets the flag.
    try {
        m_port.setLineSettings(m_settings.line);
    } catch (const PortError& error) {
        m_settingsRefused = true;
        return portFaultWords(error.fault) + QLatin1Char(' ') + lineSettingsWords(m_settings.line);
    }
    try {
        m_port.setDevice(m_settings.device);
        m_port.setLowLatencyWanted(m_settings.lowLatency);
        m_port.setPortOpen(true);
    } catch (const PortError& error) {
        return m_settings.device + QStringLiteral(": ") + portFaultWords(error.fault);
    }
    return {};
}

CommandOutcome LineSession::run(const TransferPlan& plan, Direction direction,
                                const QString& station, ValueTable& values, OnFailure onFailure)
{
    StrictRun strict({m_watch, m_log, m_progress, m_link}, direction, station, values, onFailure,
                     {m_settings.retries, m_heard.contains(station)});
    // Items of another kind are sent but not counted: a plan of 4 items, 3 of them parameter
    // requests, gives 3.
    strict.parameters =
        static_cast<int>(std::count_if(plan.begin(), plan.end(), [](const TransferItem& item) {
            return item.kind == TransferItem::Kind::ParameterRequest;
        }));
    const TransferEnd end = runTransfer(plan, m_link, strict);
    m_progress.clear();
    // Kept also when the run failed later on, because one answer is enough to show that the
    // station is there.
    if (strict.stationHeard)
        m_heard.insert(station);
    m_askedAgain += strict.askedAgain;
    // A complete run keeps this default outcome. For a stop or a run out of step the end of the
    // transfer decides, and what StrictRun recorded is used only for the other ends.
    CommandOutcome outcome;
    if (end.kind == TransferEnd::Kind::Stopped)
        outcome.kind = CommandOutcome::Kind::Stopped;
    else if (end.kind == TransferEnd::Kind::OutOfStep)
        outcome = {CommandOutcome::Kind::OutOfStep,
                   QStringLiteral("station %1: %2").arg(station, outOfStepWords(station))};
    else if (end.kind != TransferEnd::Kind::Complete)
        outcome = strict.outcome; // ended by a request, or held back by a signal or a failed log
    // Filled in after the branches, since two of them replace the whole outcome and would wipe
    // these counts.
    outcome.parameters = strict.parameters;
    outcome.parametersDone = strict.parametersDone;
    outcome.parametersAnsweredDamaged = end.parametersAnsweredDamaged;
    outcome.firstParameter = end.firstParameter;
    outcome.endedUnanswered = strict.endedUnanswered;
    outcome.leftOut = std::move(strict.leftOut);
    return outcome;
}

CommandOutcome LineSession::ask(const QString& station, const QString& request,
                                AwaitedReply awaited, CheckedReply& reply, QString* replyLine)
{
    if (stopSignal() != 0)
        return {CommandOutcome::Kind::Stopped, {}};
    // None once the log has failed; one during which it failed ends as LogFailed when done.
    if (std::optional<CommandOutcome> failed = logFailure(m_log, "nothing more is sent"))
        return *failed;
    m_link.setReplyTarget({ReplyTarget::kNowhere, 0});
    for (int attempt = 0;; ++attempt) {
        m_watch.starting(awaited);
        const Exchange exchange = m_link.exchange(station, request, awaited);
        CommandOutcome outcome;
        // Stays CarriedOut when the line is out of step or the port failed, so that the test below
        // returns those at once and they are never asked again.
        RequestOutcome went = RequestOutcome::CarriedOut;
        switch (exchange.result) {
        case ExchangeResult::Replied:
            m_heard.insert(station);
            outcome = m_watch.replied();
            // `reply` is written only when the watch accepts the reply, while `replyLine` gets the
            // line of a refused one too.
            if (outcome.done())
                reply = exchange.reply->checked;
            if (replyLine)
                *replyLine = exchange.reply->line;
            // The caller judges a reply that came damaged; it may come whole when asked again.
            if (!outcome.done() || exchange.reply->judgement != ReplyJudgement::Answered)
                went = RequestOutcome::Refused;
            break;
        case ExchangeResult::NoReply:
            outcome = m_watch.noReply();
            went = RequestOutcome::NoReply;
            break;
        case ExchangeResult::OutOfStep:
            outcome = {CommandOutcome::Kind::OutOfStep, outOfStepWords(station)};
            break;
        case ExchangeResult::PortFailed:
        case ExchangeResult::Ending: outcome = portFailed(m_link.portFailure()); break;
        }
        // Looked at before the outcome is returned, so a log that failed during the exchange
        // overrides even a good reply.
        if (std::optional<CommandOutcome> failed = logFailure(m_log, "stopped after this request"))
            return *failed;
        // Attempts count from 0: with 2 retries the request goes out at most 3 times, since
        // attempt 2 is no longer below the limit. A signal that came during the exchange also
        // prevents a repeat.
        if (went == RequestOutcome::CarriedOut || attempt >= m_settings.retries || stopSignal() != 0
            || !worthAskingAgain(
                {went, exchange.reply, m_watch.lineErrorCame(), m_heard.contains(station)}))
            return outcome;
        ++m_askedAgain;
        // An outcome that is done can only get here with a reply that was not judged Answered. The
        // reply is therefore present, and the reason must come from it, as the outcome carries no
        // failure.
        m_log.note(askedAgainNote(
            attempt + 1, m_settings.retries,
            outcome.done() ? replyFault(*exchange.reply, awaited == AwaitedReply::Data
                                                             ? ReplyVerdict::Data
                                                             : ReplyVerdict::Acknowledged)
                           : outcome.message));
    }
}

// Logged as it went out, after any wait for the line to settle.
void LineSession::frameSent(const QString& frame)
{
    m_log.frameOut(frame);
}

void LineSession::replyHandled(const HandledReply& reply)
{
    m_watch.lineHandled(reply);
}

void LineSession::lineError(LineEvent error)
{
    m_watch.lineError(error);
}

void LineSession::portLost()
{
    m_log.note(portFaultWords(PortFault::DeviceLost));
}

QString outOfStepWords(const QString& station)
{
    return QStringLiteral("two replies came for one request: is a second drive set to station %1?")
        .arg(station);
}

} // namespace tandrel::cli
