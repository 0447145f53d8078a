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

CheckedReply fromStation(ReplyVerdict verdict, const QString& named, const QString& asked)
{
    return {named == asked ? verdict : ReplyVerdict::WrongStation, {}, {}, named, {}};
}

bool isStartCharacter(QChar c)
{
    return c == kStx || c == kAck || c == kNak;
}

// `line` starts with its start character, or has none.
CheckedReply checkFromStart(const QString& line, const QString& station)
{
    if (!line.endsWith(QLatin1String("\r\n")) || line.size() < 2 + 1 + kStationLength)
        return {};
    const QString body = line.chopped(2);
    const QChar start = body.front();
    const QString named = body.mid(1, kStationLength);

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
    const QString data = body.mid(1 + kStationLength, etx - 1 - kStationLength);
    // The sum is looked at first: with a wrong sum, the station field is no more trustworthy than
    // the data.
    if (body.right(2) != sumCheck(named, data))
        return {ReplyVerdict::WrongSum, {}, {}, named, {}};
    CheckedReply reply = fromStation(ReplyVerdict::Data, named, station);
    reply.data = data;
    return reply;
}

} // namespace

CheckedReply checkReply(const QString& line, const QString& station)
{
    // What came after the line feed in the same chunk went with the line: no part of the reply.
    const qsizetype lineFeed = line.indexOf(QLatin1Char('\n'));
    const QString upToEnd = lineFeed < 0 ? line : line.first(lineFeed + 1);
    const auto start = std::find_if(upToEnd.crbegin(), upToEnd.crend(), isStartCharacter);
    if (start == upToEnd.crend())
        return {};
    const qsizetype noise = upToEnd.crend() - start - 1;
    CheckedReply reply = checkFromStart(upToEnd.sliced(noise), station);
    reply.noise = upToEnd.first(noise);
    return reply;
}

} // namespace tandrel
