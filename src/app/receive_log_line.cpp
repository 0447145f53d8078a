#include "receive_log_line.h"

#include "platform/api/left_out_mark.h"

#include <algorithm>

namespace tandrel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString receiveLogLine(const HandledReply& reply, const QString& mark)
{
    const ReplyLine& read = reply.reply;
    // Noise before a reply's start character is no part of the reply: it is shown on a line of
    // its own, filed nowhere.
    QString line =
        reply.checked.noise.isEmpty()
            ? QString()
            : QStringLiteral("Pr.%1 = ").arg(ReplyTarget::kNowhere) + reply.checked.noise + kCrLf;
    const qsizetype replyStart = line.size();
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
    if (mark.isEmpty())
        return line;
    // Every reply line above has a break: its own, or the one after a number or a left-out mark.
    qsizetype end = replyStart;
    while (end < line.size() && line[end] != u'\r' && line[end] != u'\n')
        ++end;
    const qsizetype breakLength =
        end + 1 < line.size() && line[end] == u'\r' && line[end + 1] == u'\n' ? 2 : 1;
    return line.replace(end, std::min(breakLength, line.size() - end), mark + kCrLf);
}

} // namespace tandrel
