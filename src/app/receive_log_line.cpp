#include "app/receive_log_line.h"

#include "platform/api/left_out_mark.h"

namespace tandrel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

QString receiveLogLine(const HandledReply& reply)
{
    const ReplyLine& read = reply.reply;
    QString line =
        QStringLiteral("Pr.") + QString::number(reply.target.parameter) + QStringLiteral(" = ");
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
