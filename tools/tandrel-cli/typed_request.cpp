/*
 * Guards what goes into a frame and words what comes back. A typed text is either handed back
 * unchanged or thrown as UsageError, so a caller that gets a text back can frame it as it stands.
 * Both reply functions switch over every verdict without a default, and let the verdicts they have
 * no words of their own for fall out of the switch to a shared ending.
 */
#include "typed_request.h"

#include "command_line.h"
#include "exchange_watch.h"

#include "link/reply_line.h"
#include "model/frame_text_rules.h"

namespace tandrel::cli {

namespace {

// Data that is no number gives an empty text, not an error: "01F4" gives "500".
QString numberOf(const QString& data)
{
    const std::optional<std::int32_t> number = readDataNumber(data);
    return number ? QString::number(*number) : QString();
}

} // namespace

QString typedRequest(const QString& text)
{
    if (text.isEmpty())
        throw UsageError{QStringLiteral("a REQUEST is needed, e.g. 07 (a read of Pr.7)")};
    if (frameTextFault(QString(), text))
        throw UsageError{QStringLiteral("the request holds a control character, which would end "
                                        "the frame early; nothing sent")};
    return text;
}

QString replyWords(const CheckedReply& reply, const QString& line)
{
    switch (reply.verdict) {
    case ReplyVerdict::Data:
        return QStringLiteral("data %1 (%2)").arg(reply.data, numberOf(reply.data));
    case ReplyVerdict::Acknowledged: return QStringLiteral("acknowledged");
    case ReplyVerdict::Refused:
    case ReplyVerdict::WrongSum:
    case ReplyVerdict::WrongStation:
    case ReplyVerdict::Malformed: break;
    }
    // replyFault takes a handled reply, so the bare check result is wrapped as one, judged
    // Answered.
    HandledReply handled;
    handled.line = line;
    handled.checked = reply;
    handled.judgement = ReplyJudgement::Answered;
    return replyFault(handled, ReplyVerdict::Data);
}

QStringList replyFields(const CheckedReply& reply)
{
    switch (reply.verdict) {
    case ReplyVerdict::Data: return {reply.data, numberOf(reply.data)};
    case ReplyVerdict::Acknowledged: return {QStringLiteral("ACK"), QString()};
    case ReplyVerdict::Refused: return {QStringLiteral("NAK ") + reply.errorCode, QString()};
    case ReplyVerdict::WrongSum:
    case ReplyVerdict::WrongStation:
    case ReplyVerdict::Malformed: break;
    }
    return {QStringLiteral("?"), QString()};
}

} // namespace tandrel::cli
