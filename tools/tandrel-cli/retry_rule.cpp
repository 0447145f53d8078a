#include "retry_rule.h"

#include "cli_model/shown_text.h"

namespace tandrel::cli {

bool worthAskingAgain(const RetrySituation& situation)
{
    switch (situation.outcome) {
    case RequestOutcome::NoReply: return situation.stationHeard;
    case RequestOutcome::Refused: break;
    case RequestOutcome::CarriedOut:
    case RequestOutcome::PortFailed:
    case RequestOutcome::Ending: return false;
    }
    if (!situation.reply)
        return false;
    // A reply that came damaged: the true one may come whole the next time.
    const ReplyJudgement judgement = situation.reply->judgement;
    if (judgement == ReplyJudgement::WrongSum || judgement == ReplyJudgement::Garbled)
        return true;
    // A NAK is the drive's answer; any other reply that fails the checks would come again.
    return situation.lineError && judgement == ReplyJudgement::Answered
           && situation.reply->checked.verdict != ReplyVerdict::Refused;
}

QString askedAgainNote(int attempt, int retries, const QString& why)
{
    return QStringLiteral("asked again (%1 of %2) after: %3").arg(attempt).arg(retries).arg(why);
}

QString askedAgainTail(int requests)
{
    if (requests == 0)
        return {};
    return QStringLiteral("; %1 asked again").arg(counted(requests, "request", "requests"));
}

} // namespace tandrel::cli
