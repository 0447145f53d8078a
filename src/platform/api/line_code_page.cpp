#include "platform/api/line_code_page.h"

#include "line_code_page_fixes.h"
#include "system_code_page_932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace tandrel {

namespace {

using line_code_page::CodeFix;
using line_code_page::kNearCharacters;
using line_code_page::kSingleByteCodes;

// ICU's table for code page 932; line_code_page_fixes.h says where it is not the system's.
constexpr const char* kIcuCodePage932 = "windows-31j";
// What the system makes of a code that stands for no character, and of a character without a code.
constexpr char16_t kNoCharacter = u'\u30FB';
constexpr char kNoCode = '?';

static_assert(std::is_sorted(std::begin(kNearCharacters), std::end(kNearCharacters),
                             [](const CodeFix& a, const CodeFix& b) {
                                 return a.character < b.character;
                             }));

bool isTrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Every byte, and every lead and trail byte pair, decoded once and indexed by the code. Each table
// is built at the first code that needs it, not before: ASCII text, which replies are, never
// waits for them, and the pairs take thousands of conversions.
using SingleByteTable = std::array<char16_t, 256>; // of the bytes above ASCII
using PairTable = std::vector<char16_t>;

// An ICU converter keeps its error flag through resetState(), so after an error it is replaced
// by a new one built in its place, never assigned: Qt 6.4 hands ICU a wrong address for the
// error count of a moved converter, so its error flag would stay down and ICU's own stand-in for
// a character without a code (FC FC) would be taken for the code.
template <typename Converter> void openConverter(std::optional<Converter>& icu)
{
    icu.emplace(kIcuCodePage932, QStringConverter::Flag::Stateless);
}

template <typename Converter> void renewAfterError(std::optional<Converter>& icu)
{
    if (icu->hasError())
        openConverter(icu);
}

// Whether ICU has code page 932. A Qt for Windows may be built without ICU; there each code goes
// through the system's own conversion instead.
bool icuHasCodePage932()
{
    static const bool has =
        QStringEncoder(kIcuCodePage932).isValid() && QStringDecoder(kIcuCodePage932).isValid();
    return has;
}

// The converter that builds a table: ICU's where it has code page 932, else none (the system's).
std::optional<QStringDecoder> tableConverter()
{
    std::optional<QStringDecoder> icu;
    if (icuHasCodePage932())
        openConverter(icu);
    return icu;
}

// The character of one code, through ICU when it is open, else through the system.
char16_t characterOf(std::optional<QStringDecoder>& icu, QByteArrayView code)
{
    if (!icu) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(code.data());
        return system_code_page_932::characterOf({bytes, std::size_t(code.size())})
            .value_or(kNoCharacter);
    }
    const QString text = icu->decode(code);
    const bool decoded = !icu->hasError() && text.size() == 1;
    renewAfterError(icu);
    return decoded ? text[0].unicode() : kNoCharacter;
}

SingleByteTable buildSingleByteTable()
{
    SingleByteTable table{};
    std::optional<QStringDecoder> icu = tableConverter();
    for (int byte = 0x80; byte < 0x100; ++byte) {
        const auto code = static_cast<unsigned char>(byte);
        if (!isLeadByte(code))
            table[code] = characterOf(icu, QByteArrayView(&code, 1));
    }
    for (const CodeFix& fix : kSingleByteCodes)
        table[fix.code] = fix.character;
    return table;
}

PairTable buildPairTable()
{
    PairTable table(0x10000, kNoCharacter);
    std::optional<QStringDecoder> icu = tableConverter();
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLeadByte(static_cast<unsigned char>(lead)))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::array<unsigned char, 2> code{static_cast<unsigned char>(lead),
                                                    static_cast<unsigned char>(trail)};
            if (isTrailByte(code[1]))
                table[std::size_t(lead << 8 | trail)] =
                    characterOf(icu, QByteArrayView(code.data(), 2));
        }
    }
    return table;
}

char16_t singleByteCharacter(unsigned char byte)
{
    if (byte < 0x80)
        return char16_t(byte); // the ASCII half is carried as it is
    static const SingleByteTable table = buildSingleByteTable();
    return table[byte];
}

char16_t pairCharacter(unsigned char lead, unsigned char trail)
{
    static const PairTable table = buildPairTable();
    return table[std::size_t(lead << 8 | trail)];
}

const CodeFix* fixFor(char16_t character)
{
    for (const CodeFix& fix : kSingleByteCodes) {
        if (fix.character == character)
            return &fix;
    }
    const auto* near =
        std::lower_bound(std::begin(kNearCharacters), std::end(kNearCharacters), character,
                         [](const CodeFix& fix, char16_t c) { return fix.character < c; });
    return near != std::end(kNearCharacters) && near->character == character ? near : nullptr;
}

void appendCode(QByteArray& bytes, unsigned short code)
{
    if (code > 0xFF)
        bytes += char(code >> 8);
    bytes += char(code & 0xFF);
}

// The code of one character (a surrogate pair is one), through ICU where it has code page 932,
// else through the system; opened at the first character that needs it, as a frame is ASCII and
// opening a converter allocates.
void appendCodeOf(QByteArray& bytes, std::optional<QStringEncoder>& icu, QStringView character)
{
    if (!icuHasCodePage932()) {
        // The code page has no character outside the BMP, and a surrogate alone is none.
        const std::optional<unsigned short> code =
            character.size() == 1 && !character[0].isSurrogate()
                ? system_code_page_932::codeOf(character[0].unicode())
                : std::nullopt;
        if (code)
            appendCode(bytes, *code);
        else
            bytes += kNoCode;
        return;
    }
    if (!icu)
        openConverter(icu);
    const QByteArray code = icu->encode(character);
    bytes += icu->hasError() ? QByteArray(1, kNoCode) : code; // rather than ICU's FC FC
    renewAfterError(icu);
}

} // namespace

bool lineCodePageAvailable()
{
    return icuHasCodePage932() || system_code_page_932::available();
}

QByteArray toLineBytes(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    std::optional<QStringEncoder> icu;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t character = text[i].unicode();
        if (character < 0x80) {
            bytes += char(character);
            continue;
        }
        if (const CodeFix* fix = fixFor(character)) {
            appendCode(bytes, fix->code);
            continue;
        }
        // A surrogate pair is one character, which the code page has no code for.
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        appendCodeOf(bytes, icu, text.sliced(i, length));
        i += length - 1;
    }
    return bytes;
}

QString LineDecoder::decode(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (m_lead != 0) {
            const unsigned char lead = std::exchange(m_lead, 0);
            if (isTrailByte(byte)) {
                text += QChar(pairCharacter(lead, byte));
                continue;
            }
            // The lead byte stands for nothing; the byte after it counts on its own.
            text += QChar(kNoCharacter);
        }
        if (isLeadByte(byte))
            m_lead = byte;
        else
            text += QChar(singleByteCharacter(byte));
    }
    return text;
}

} // namespace tandrel
