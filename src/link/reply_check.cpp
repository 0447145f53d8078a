#include "link/reply_check.h"

#include "link/request_frame.h"

namespace tandrel {

namespace {

constexpr QChar kStx(0x02);
constexpr QChar kEtx(0x03);
constexpr QChar kAck(0x06);
constexpr QChar kNak(0x15);
constexpr qsizetype kStationLength = 2;

CheckedReply fromStation(ReplyVerdict verdict, const QString& named, const QString& asked)
{
    return {named == asked ? verdict : ReplyVerdict::WrongStation, {}, {}, named};
}

} // namespace

CheckedReply checkReply(const QString& line, const QString& station)
{
    if (!line.endsWith(QLatin1String("\r\n")) || line.size() < 2 + 1 + kStationLength)
        return {ReplyVerdict::Malformed, {}, {}, {}};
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
        return {ReplyVerdict::Malformed, {}, {}, {}};
    const QString data = body.mid(1 + kStationLength, etx - 1 - kStationLength);
    // The sum is looked at first: with a wrong sum, the station field is no more trustworthy than
    // the data.
    if (body.right(2) != sumCheck(named, data))
        return {ReplyVerdict::WrongSum, {}, {}, named};
    CheckedReply reply = fromStation(ReplyVerdict::Data, named, station);
    reply.data = data;
    return reply;
}

} // namespace tandrel
