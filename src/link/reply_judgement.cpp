#include "link/reply_judgement.h"

namespace tandrel {

namespace {

// A data reply, sound or with a wrong sum, where none can answer.
ReplyJudgement unaskedData(AwaitedReply awaited)
{
    return awaited == AwaitedReply::RangeSelection ? ReplyJudgement::Surplus
                                                   : ReplyJudgement::WrongKind;
}

} // namespace

ReplyJudgement judgeReply(const CheckedReply& reply, const QString& station, AwaitedReply awaited)
{
    if (awaited == AwaitedReply::Anything)
        return ReplyJudgement::Answered;
    const bool dataAwaited = awaited == AwaitedReply::Data;
    switch (reply.verdict) {
    case ReplyVerdict::Malformed:
        return !reply.station.isEmpty() && reply.station == station ? ReplyJudgement::Garbled
                                                                    : ReplyJudgement::Malformed;
    case ReplyVerdict::WrongStation: return ReplyJudgement::OtherStation;
    case ReplyVerdict::Refused: return ReplyJudgement::Answered;
    case ReplyVerdict::Data: return dataAwaited ? ReplyJudgement::Answered : unaskedData(awaited);
    case ReplyVerdict::Acknowledged:
        return dataAwaited ? ReplyJudgement::WrongKind : ReplyJudgement::Answered;
    case ReplyVerdict::WrongSum:
        // Its station is no more trustworthy than its data, but one that names another station
        // is no more the awaited reply than a sound one would be.
        if (reply.station != station)
            return ReplyJudgement::OtherStation;
        return dataAwaited ? ReplyJudgement::WrongSum : unaskedData(awaited);
    }
    return ReplyJudgement::Malformed;
}

} // namespace tandrel
