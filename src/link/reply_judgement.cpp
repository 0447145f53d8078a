#include "link/reply_judgement.h"

namespace tandrel {

ReplyJudgement judgeReply(const CheckedReply& reply, const QString& station, AwaitedReply awaited)
{
    if (awaited == AwaitedReply::Anything)
        return ReplyJudgement::Answered;
    const bool dataAwaited = awaited == AwaitedReply::Data;
    switch (reply.verdict) {
    case ReplyVerdict::Malformed: return ReplyJudgement::Malformed;
    case ReplyVerdict::WrongStation: return ReplyJudgement::OtherStation;
    case ReplyVerdict::Refused: return ReplyJudgement::Answered;
    case ReplyVerdict::Data:
        return dataAwaited ? ReplyJudgement::Answered : ReplyJudgement::WrongKind;
    case ReplyVerdict::Acknowledged:
        return dataAwaited ? ReplyJudgement::WrongKind : ReplyJudgement::Answered;
    case ReplyVerdict::WrongSum:
        // Its station is no more trustworthy than its data, but one that names another station
        // is no more the awaited reply than a sound one would be.
        if (reply.station != station)
            return ReplyJudgement::OtherStation;
        return dataAwaited ? ReplyJudgement::WrongSum : ReplyJudgement::WrongKind;
    }
    return ReplyJudgement::Malformed;
}

} // namespace tandrel
