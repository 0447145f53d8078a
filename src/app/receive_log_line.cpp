#include "app/receive_log_line.h"

#include "platform/api/left_out_mark.h"

namespace tandrel {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The one parameter whose values need six digits in the log.
constexpr std::int16_t kSixDigitParameter = 37;

bool needsSixDigits(ReplyTarget target)
{
    return target.linkRange == 0 && target.parameter == kSixDigitParameter;
}

// Zero-filled to at least `width` digits and never cut, so that no digit of the value is lost;
// the sign goes in front of the digits.
QString zeroFilled(std::int32_t number, int width)
{
    const QString digits =
        QString::number(qAbs(static_cast<qint64>(number))).rightJustified(width, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

QString shownNumber(const QString& field, std::optional<std::int32_t> number, bool sixDigits)
{
    // A value too large to be read is shown as it came, rather than as a wrong number.
    if (!number)
        return field;
    if (sixDigits)
        return zeroFilled(*number, 6);
    // The inverter's "not set" value.
    if (field == QLatin1String("FFFF"))
        return QStringLiteral("9999");
    return zeroFilled(*number, 4);
}

} // namespace

QString receiveLogLine(const HandledReply& reply)
{
    const ReplyLine& read = reply.reply;
    QString line =
        QStringLiteral("Pr.") + QString::number(reply.target.parameter) + QStringLiteral(" = ");
    if (read.dataField)
        line += shownNumber(*read.dataField, read.number, needsSixDigits(reply.target)) + kCrLf;
    else
        line += read.tail;
    // The line's own end was left out with the rest of it; the log's line ends all the same.
    if (reply.leftOut > 0)
        line += leftOutMark(reply.leftOut) + kCrLf;
    return line;
}

} // namespace tandrel
