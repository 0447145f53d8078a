/*
 * Decodes stored text to QString; decodeText picks one of two decoders by the marker at the start.
 */
#include "text_codec.h"

#include "format.h"

#include <algorithm>

namespace jet {

bool isCompressedText(ConstBytes bytes)
{
    return bytes.size() >= format::CompressedTextMarker.size()
           && std::equal(format::CompressedTextMarker.begin(), format::CompressedTextMarker.end(),
                         bytes.begin());
}

namespace {

QString decodeUncompressed(ConstBytes bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size() / 2));
    // The bound leaves out an odd last byte, which has no partner to form a unit.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(readU16(bytes, i)));
    return text;
}

QString decodeCompressed(ConstBytes bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    bool oneByte = true;
    std::size_t i = format::CompressedTextMarker.size();
    while (i < bytes.size()) {
        // A zero is a switch only where a character would start. After the marker, 41 00 42 30 00
        // 43 gives "A", U+3042 and "C".
        if (bytes[i] == 0) {
            oneByte = !oneByte;
            ++i;
        } else if (oneByte) {
            text.append(QChar(bytes[i]));
            ++i;
        } else if (i + 1 < bytes.size()) {
            text.append(QChar(readU16(bytes, i)));
            i += 2;
        } else {
            // Half a two-byte character at the end is dropped.
            break;
        }
    }
    return text;
}

} // namespace

QString decodeText(ConstBytes bytes)
{
    return isCompressedText(bytes) ? decodeCompressed(bytes) : decodeUncompressed(bytes);
}

} // namespace jet
