#include "link/reply_check.h"

#include "link/request_frame.h"

#include <algorithm>

namespace tandrel {

namespace {

constexpr QChar kStx(0x02);
constexpr QChar kEtx(0x03);
constexpr QChar kAck(0x06);
constexpr QChar kNak(0x15);
constexpr qsizetype kStationLength = 2;

// The station as the reply names it: the asked one's text when they match, which costs no copy.
CheckedReply fromStation(ReplyVerdict verdict, QStringView named, const QString& asked)
{
    if (named == asked)
        return {verdict, {}, {}, asked, {}};
    return {ReplyVerdict::WrongStation, {}, {}, named.toString(), {}};
}

bool isStartCharacter(QChar c)
{
    return c == kStx || c == kAck || c == kNak;
}

// `line` starts with its start character, or has none.
CheckedReply checkFromStart(QStringView line, const QString& station)
{
    if (!line.endsWith(QLatin1String("\r\n")) || line.size() < 2 + 1 + kStationLength)
        return {};
    const QStringView body = line.chopped(2);
    const QChar start = body.front();
    const QStringView named = body.mid(1, kStationLength);

    if (start == kAck && body.size() == 1 + kStationLength)
        return fromStation(ReplyVerdict::Acknowledged, named, station);
    if (start == kNak && body.size() == 1 + kStationLength + 1) {
        CheckedReply refused = fromStation(ReplyVerdict::Refused, named, station);
        refused.errorCode = body.back();
        return refused;
    }
    // STX, station, data, ETX, two sum digits.
    const qsizetype etx = body.size() - 3;
    if (start != kStx || etx < 1 + kStationLength || body[etx] != kEtx)
        return {};
    const QStringView data = body.sliced(1 + kStationLength, etx - 1 - kStationLength);
    // The sum is looked at first: with a wrong sum, the station field is no more trustworthy than
    // the data.
    if (!isSumCheck(body.last(2), named, data))
        return {ReplyVerdict::WrongSum, {}, {}, named.toString(), {}};
    CheckedReply reply = fromStation(ReplyVerdict::Data, named, station);
    reply.data = data.toString();
    return reply;
}

} // namespace

CheckedReply checkReply(const QString& line, const QString& station)
{
    // What came after the line feed in the same chunk went with the line: no part of the reply.
    const qsizetype lineFeed = line.indexOf(QLatin1Char('\n'));
    const QStringView upToEnd =
        lineFeed < 0 ? QStringView(line) : QStringView(line).first(lineFeed + 1);
    const auto start = std::find_if(upToEnd.crbegin(), upToEnd.crend(), isStartCharacter);
    if (start == upToEnd.crend())
        return {};
    const qsizetype noise = upToEnd.crend() - start - 1;
    CheckedReply reply = checkFromStart(upToEnd.sliced(noise), station);
    reply.noise = upToEnd.first(noise).toString();
    return reply;
}

} // namespace tandrel
