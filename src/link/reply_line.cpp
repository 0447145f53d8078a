#include "link/reply_line.h"

#include <QChar>

namespace tandrel {

namespace {

constexpr QChar kEtx(0x03);
constexpr QChar kAck(0x06);
// The start character and the two-character station come before the data.
constexpr qsizetype kHeaderLength = 3;

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// Zero-filled to at least `width` digits and never cut, so that no digit of the value is lost;
// the sign goes in front of the digits.
QString zeroFilled(std::int32_t number, int width)
{
    const QString digits =
        QString::number(qAbs(static_cast<qint64>(number))).rightJustified(width, QLatin1Char('0'));
    return number < 0 ? QLatin1Char('-') + digits : digits;
}

// The one parameter whose values need six digits in the log.
constexpr int kSixDigitParameter = 37;

QString displayNumber(const QString& field, std::optional<std::int32_t> number, bool sixDigits)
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

std::optional<std::int32_t> readDataNumber(QStringView field)
{
    std::uint64_t value = 0;
    for (const QChar c : field) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        value = value << 4 | static_cast<unsigned>(digit);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    if (value <= 0xFFFF)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

bool logsSixDigits(int parameter, int linkRange)
{
    return linkRange == 0 && parameter == kSixDigitParameter;
}

QString loggedNumber(const QString& field, bool sixDigits)
{
    return displayNumber(field, readDataNumber(field), sixDigits);
}

ReplyLine readReplyLine(QStringView line)
{
    const bool acknowledged = line.startsWith(kAck);
    const QString tail = line.mid(kHeaderLength).toString();
    // Only an ETX behind the header closes a data field; a line whose only ETX lies in the
    // header reads like a line without data.
    const qsizetype etx = tail.indexOf(kEtx);
    if (etx < 0)
        return {tail, std::nullopt, std::nullopt, acknowledged};
    const QString field = tail.left(etx);
    return {tail, field, readDataNumber(field), acknowledged};
}

} // namespace tandrel
