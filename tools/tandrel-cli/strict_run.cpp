/*
 * Decides request by request whether a frame goes out to the station, whether its reply counts,
 * whether it is asked again and whether the transfer goes on. requestGoingOut() comes before the
 * frame, carriedOut() judges a reply, askAgain() spends the retries, and goOnAfter() settles the
 * request and clears what was kept for it. They share `outcome`: carriedOut() leaves its verdict
 * there for the other two to use.
 */
#include "strict_run.h"

#include "cli_model/parameter_label.h"
#include "retry_rule.h"
#include "stop_signals.h"

#include "model/value_rules.h"

namespace tandrel::cli {

QString requestWords(const TransferItem& item)
{
    if (item.kind == TransferItem::Kind::RangeSelection)
        return QStringLiteral("selecting link range %1").arg(item.linkRange);
    return parameterLabel(item.number, item.linkRange);
}

// The one case whose reply carries a value to keep; selections and writes expect an
// acknowledgement instead.
bool StrictRun::filed(const TransferItem& item) const
{
    return item.kind == TransferItem::Kind::ParameterRequest && m_direction == Direction::Read;
}

bool StrictRun::stopRequested() const
{
    return stopSignal() != 0;
}

std::optional<TransferFrontEnd::Request> StrictRun::requestGoingOut(const TransferItem& item,
                                                                    TransferCount)
{
    if (stopSignal() != 0) {
        outcome = {CommandOutcome::Kind::Stopped, {}};
        return std::nullopt;
    }
    // Tested before the frame, so that no exchange starts once the log has failed.
    if (std::optional<CommandOutcome> failed = logFailure(m_parts.log, "nothing more is sent")) {
        end(item, std::move(*failed));
        return std::nullopt;
    }
    // The request's label is made only for a bar that is drawn.
    if (m_parts.progress.drawn())
        m_parts.progress.show(m_direction == Direction::Write, parametersDone, parameters,
                              requestWords(item), m_station);
    m_parts.watch.starting(item.awaited);
    return Request{m_station, item.text};
}

bool StrictRun::carriedOut(const TransferItem& item, const HandledReply& reply)
{
    // Set before the reply is judged, so a refusal or a damaged reply counts as hearing the
    // station too.
    stationHeard = true;
    outcome = m_parts.watch.replied();
    if (!outcome.done())
        return false;
    const QString fault =
        replyFault(reply, filed(item) ? ReplyVerdict::Data : ReplyVerdict::Acknowledged);
    // The data is tested as a value only once the reply itself shows no fault.
    if (!fault.isEmpty())
        outcome = {CommandOutcome::Kind::StationFailed, fault};
    else if (filed(item) && valueFault(reply.checked.data))
        outcome = {CommandOutcome::Kind::StationFailed,
                   QStringLiteral("the reply's data field is no value: ") + reply.checked.data};
    return outcome.done();
}

bool StrictRun::acknowledgedLate(const TransferItem& item)
{
    // Kept until goOnAfter() clears it, so that askAgain() and goOnAfter() judge the same request
    // alike.
    m_lateAcknowledgement = m_lateAcknowledgement || m_parts.watch.lateAcknowledgementCame();
    // A read is not helped by a late acknowledgement, as it would still lack its value.
    return m_lateAcknowledgement && item.kind == TransferItem::Kind::ParameterRequest
           && m_direction == Direction::Write;
}

bool StrictRun::askAgain(const TransferItem& item, RequestOutcome result,
                         const std::optional<HandledReply>& reply)
{
    // acknowledgedLate() stands first so that it runs on each call; a write already acknowledged
    // must not go out twice. With m_retries at 2, attempts 0 and 1 allow another try, so a request
    // goes out three times at most.
    if (acknowledgedLate(item) || m_attempts >= m_retries || stopSignal() != 0
        || !worthAskingAgain({result, reply, m_parts.watch.lineErrorCame(), stationHeard}))
        return false;
    // Without a reply carriedOut() has not judged this attempt, so the words come from the watch
    // and not from `outcome`.
    const QString why =
        result == RequestOutcome::NoReply ? m_parts.watch.noReply().message : outcome.message;
    ++m_attempts;
    ++askedAgain;
    m_parts.log.note(askedAgainNote(m_attempts, m_retries, why));
    return true;
}

bool StrictRun::goOnAfter(const TransferItem& item, RequestOutcome result,
                          const std::optional<HandledReply>& reply)
{
    m_attempts = 0;
    if (result != RequestOutcome::CarriedOut && acknowledgedLate(item))
        result = RequestOutcome::CarriedOut;
    // Cleared only after the test above has used it; left set, it would pass the next write as
    // carried out without its own acknowledgement.
    m_lateAcknowledgement = false;
    if (std::optional<CommandOutcome> failed =
            logFailure(m_parts.log, "stopped after this request")) {
        end(item, std::move(*failed));
        return false;
    }
    switch (result) {
    case RequestOutcome::CarriedOut:
        if (item.kind == TransferItem::Kind::ParameterRequest)
            ++parametersDone;
        // A read gets here only with a reply: acknowledgedLate() raises nothing but writes to
        // CarriedOut.
        if (filed(item))
            m_values.set(item.number, item.linkRange, reply->checked.data);
        return true;
    case RequestOutcome::Refused: break; // judged by carriedOut()
    case RequestOutcome::NoReply:
        outcome = m_parts.watch.noReply();
        endedUnanswered =
            m_direction == Direction::Write && item.kind == TransferItem::Kind::ParameterRequest;
        break;
    case RequestOutcome::PortFailed:
    case RequestOutcome::Ending: outcome = portFailed(m_parts.link.portFailure()); break;
    }
    // Nothing at all, or a NAK: what a drive variant says of a parameter it lacks; or a reply of
    // the station asked that came damaged, which costs that parameter alone. Lines that could not
    // answer the request speak of a fault on the line instead.
    const bool refused = reply && reply->judgement == ReplyJudgement::Answered
                         && reply->checked.verdict == ReplyVerdict::Refused
                         && !m_parts.watch.lineErrorCame();
    const bool damaged = reply
                         && (reply->judgement == ReplyJudgement::WrongSum
                             || reply->judgement == ReplyJudgement::Garbled);
    const bool noValue =
        (result == RequestOutcome::NoReply && !outcome.setAside) || refused || damaged;
    // A write is passed over only when the drive refused it: one that got no reply may have been
    // carried out.
    const bool passedOver =
        item.kind == TransferItem::Kind::ParameterRequest && (filed(item) ? noValue : refused);
    // Comes before the parameter is left out, as leftOut takes the message that end() has led with
    // station and request. end() takes its argument by value, so `outcome` can be moved in and set
    // again inside.
    end(item, std::move(outcome));
    if (passedOver && m_onFailure == OnFailure::LeaveOut) {
        leftOut.push_back({item.number, item.linkRange, outcome.message});
        return true;
    }
    return false;
}

void StrictRun::end(const TransferItem& item, CommandOutcome failed)
{
    m_parts.progress.clear();
    outcome = std::move(failed);
    outcome.message =
        QStringLiteral("station %1, %2: %3").arg(m_station, requestWords(item), outcome.message);
}

} // namespace tandrel::cli
