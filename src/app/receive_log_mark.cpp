/*
 * Chooses the mark the receive log puts on a reply's line, or an empty string when there is
 * nothing to tell. The judgement decides first; a reply that counts as the answer goes on to
 * answerMark, which looks for a NAK and then for a data field the table does not keep.
 */
#include "receive_log_mark.h"

#include "params/reply_filing.h"

namespace tandrel {

namespace {

QString answerMark(const HandledReply& reply, bool reading)
{
    // A refused reply with no parameter to file under reads 選択不可, whatever `reading` says.
    const bool parameter = reply.target.parameter != ReplyTarget::kNowhere;
    if (reply.checked.verdict == ReplyVerdict::Refused) {
        const QString refused = !parameter ? QStringLiteral("選択不可")
                                : reading  ? QStringLiteral("読出不可")
                                           : QStringLiteral("書込不可");
        // A refused read with error code 1 gives （読出不可: NAK 1）.
        return QStringLiteral("（%1: NAK %2）").arg(refused, reply.checked.errorCode);
    }
    // A field the parameter file could not hold, which the table does not keep.
    if (parameter && reply.reply.dataField && !keepsDataField(reply))
        return QStringLiteral("（保存不可）");
    // Reached by an answer that did what was asked.
    return {};
}

} // namespace

QString storedNothingMark(const HandledReply& reply, bool reading)
{
    switch (reply.judgement) {
    case ReplyJudgement::Answered: return answerMark(reply, reading);
    case ReplyJudgement::WrongSum: return QStringLiteral("（サム異常）");
    case ReplyJudgement::Garbled: return QStringLiteral("（応答異常）");
    case ReplyJudgement::Unawaited: return {};
    case ReplyJudgement::Late: return QStringLiteral("（対象外: 遅れた応答）");
    case ReplyJudgement::Malformed: return QStringLiteral("（対象外: 形式不明）");
    case ReplyJudgement::OtherStation:
        return QStringLiteral("（対象外: 他局 %1）").arg(reply.checked.station);
    case ReplyJudgement::WrongKind: return QStringLiteral("（対象外: 種類違い）");
    case ReplyJudgement::Surplus: return QStringLiteral("（対象外: 重複応答）");
    }
    // Reached only by a value outside the cases above.
    return {};
}

} // namespace tandrel
