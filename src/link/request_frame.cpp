#include "link/request_frame.h"

#include "model/hex_text.h"
#include "platform/api/line_code_page.h"

#include <QByteArray>

#include <cstdint>

namespace tandrel {

namespace {

// Wider than the 32 bits the sum needs for boxes of up to 32766 characters, so that longer texts
// are summed the same way instead of overflowing.
std::int64_t codeSum(const QString& text)
{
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

} // namespace

QString sumCheck(const QString& station, const QString& request)
{
    const auto low = static_cast<unsigned>((codeSum(station) + codeSum(request)) & 0xFF);
    return upperHex(low, 2);
}

QString requestFrame(const QString& station, const QString& request)
{
    return QChar(0x05) + station + request + sumCheck(station, request) + QStringLiteral("\r\n");
}

} // namespace tandrel
