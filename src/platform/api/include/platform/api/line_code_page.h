#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tandrel {

// The code page of the line: frames and replies travel in code page 932 as the system's own
// conversion makes it, one byte per single-byte character.

// Whether `byte` opens a double-byte character of code page 932.
constexpr bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Whether the code page can be made: from ICU's "windows-31j" where this build's Qt has it, else
// from the system's own code page 932 (Windows has it). Without either every character outside
// ASCII would go out as "?", so a front end that finds it missing says so at start-up and sends
// nothing.
bool lineCodePageAvailable();

// The text as it goes on the line. A character that code page 932 has no code for goes out as
// the near character the system's conversion picks for it, and otherwise as "?".
QByteArray toLineBytes(QStringView text);

// Line bytes to text, read by read. A double-byte character split between two reads is kept
// for the next one; a code that stands for no character, or a lead byte followed by a byte
// that cannot end it, becomes U+30FB, as the system's conversion makes it.
class LineDecoder {
public:
    QString decode(QByteArrayView bytes);
    // Forgets a lead byte kept from the last read.
    void reset() { m_lead = 0; }

private:
    unsigned char m_lead = 0; // 0: none kept
};

} // namespace tandrel
