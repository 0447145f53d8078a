#include "receive_log_line.h"

#include "platform/api/left_out_mark.h"

namespace tandrel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString receiveLogLine(const HandledReply& reply)
{
    const ReplyLine& read = reply.reply;
    // Noise before a reply's start character is no part of the reply: it is shown on a line of
    // its own, filed nowhere.
    QString line =
        reply.checked.noise.isEmpty()
            ? QString()
            : QStringLiteral("Pr.%1 = ").arg(ReplyTarget::kNowhere) + reply.checked.noise + kCrLf;
    line += QStringLiteral("Pr.") + QString::number(reply.target.parameter) + QStringLiteral(" = ");
    if (read.dataField)
        line += loggedNumber(*read.dataField,
                             logsSixDigits(reply.target.parameter, reply.target.linkRange))
                + kCrLf;
    else
        line += read.tail;
    // The line's own end was left out with the rest of it; the log's line ends all the same.
    if (reply.leftOut > 0)
        line += leftOutMark(reply.leftOut) + kCrLf;
    return line;
}

} // namespace tandrel
