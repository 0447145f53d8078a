// Writes the line's code page as this build makes it, for the test of the system's conversion
// (tests/windows/tst_system_code_page_932.cpp), which must come out the same for every code and
// character. One line each, in hex:
//   D <code> <character>   every byte from 80 that opens no pair, every lead and trail byte pair
//   E <character> <bytes>  every BMP character from U+0080 that is no surrogate

#include "platform/api/line_code_page.h"

#include <cstdio>

namespace {

bool isTrailByte(int byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

void writeDecoded(const char* code, int length, int number)
{
    tandrel::LineDecoder decoder;
    const QString text = decoder.decode(QByteArrayView(code, length));
    std::printf("D %X %04X\n", number, text.size() == 1 ? unsigned(text[0].unicode()) : 0u);
}

} // namespace

int main()
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (tandrel::isLeadByte(static_cast<unsigned char>(byte))) {
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!isTrailByte(trail))
                    continue;
                const char code[] = {char(byte), char(trail)};
                writeDecoded(code, 2, byte << 8 | trail);
            }
        } else {
            const char code = char(byte);
            writeDecoded(&code, 1, byte);
        }
    }
    for (char16_t character = 0x80; character != 0; ++character) {
        if (QChar::isSurrogate(character))
            continue;
        const QByteArray bytes = tandrel::toLineBytes(QStringView(&character, 1));
        std::printf("E %04X %s\n", unsigned(character), bytes.toHex().toUpper().constData());
    }
    return 0;
}
