#include "link/request_frame.h"

#include "model/hex_text.h"
#include "platform/api/line_code_page.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>

namespace tandrel {

namespace {

// Wider than the 32 bits the sum needs for boxes of up to 32766 characters, so that longer texts
// are summed the same way instead of overflowing.
std::int64_t codeSum(QStringView text)
{
    // A request is ASCII as a rule, and then its codes are its characters.
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        return std::accumulate(text.begin(), text.end(), std::int64_t{0},
                               [](std::int64_t sum, QChar c) { return sum + c.unicode(); });
    }
    const QByteArray bytes = toLineBytes(text);
    std::int64_t sum = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(bytes[i]);
        if (isLeadByte(byte) && i + 1 < bytes.size()) {
            const auto trail = static_cast<std::uint8_t>(bytes[++i]);
            sum += static_cast<std::int16_t>(static_cast<std::uint16_t>(byte << 8 | trail));
        } else {
            sum += byte;
        }
    }
    return sum;
}

// The low eight bits of the sum as two upper-case hexadecimal digits.
std::array<QChar, 2> sumDigits(QStringView station, QStringView request)
{
    const auto sum = static_cast<unsigned>((codeSum(station) + codeSum(request)) & 0xFF);
    return {upperHexDigit(sum >> 4), upperHexDigit(sum)};
}

} // namespace

QString sumCheck(const QString& station, const QString& request)
{
    const std::array<QChar, 2> digits = sumDigits(station, request);
    return QString(digits.data(), digits.size());
}

bool isSumCheck(QStringView digits, QStringView station, QStringView request)
{
    const std::array<QChar, 2> sum = sumDigits(station, request);
    return digits == QStringView(sum.data(), sum.size());
}

QString requestFrame(const QString& station, const QString& request)
{
    QString frame;
    frame.reserve(1 + station.size() + request.size() + 2 + 2);
    frame += QChar(0x05);
    frame += station;
    frame += request;
    const std::array<QChar, 2> digits = sumDigits(station, request);
    frame.append(digits.data(), digits.size());
    frame += QLatin1String("\r\n");
    return frame;
}

} // namespace tandrel
