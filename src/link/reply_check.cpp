#include "link/reply_check.h"

#include "link/request_frame.h"
#include "model/value_rules.h"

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

// A line that starts with a start character but is none of the forms keeps the station it seems
// to name: a garbled reply of the station asked is told from other lines by it.
CheckedReply malformed(QStringView line)
{
    CheckedReply reply;
    if (line.size() >= 1 + kStationLength)
        reply.station = line.mid(1, kStationLength).toString();
    return reply;
}

// `line` starts with its start character.
CheckedReply checkFromStart(QStringView line, const QString& station)
{
    if (!line.endsWith(QLatin1String("\r\n")) || line.size() < 2 + 1 + kStationLength)
        return malformed(line);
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
        return malformed(line);
    const QStringView data = body.sliced(1 + kStationLength, etx - 1 - kStationLength);
    // The sum is looked at first: with a wrong sum, the station field is no more trustworthy than
    // the data.
    if (!isSumCheck(body.last(2), named, data))
        return {ReplyVerdict::WrongSum, {}, {}, named.toString(), {}};
    // A field that is no value came damaged, whatever its sum says.
    if (valueFault(data))
        return malformed(line);
    CheckedReply reply = fromStation(ReplyVerdict::Data, named, station);
    reply.data = data.toString();
    return reply;
}

} // namespace

CheckedReply checkReply(QStringView line, const QString& station)
{
    const auto start = std::find_if(line.crbegin(), line.crend(), isStartCharacter);
    if (start == line.crend())
        return {};
    const qsizetype noise = line.crend() - start - 1;
    CheckedReply reply = checkFromStart(line.sliced(noise), station);
    reply.noise = line.first(noise).toString();
    return reply;
}

} // namespace tandrel
