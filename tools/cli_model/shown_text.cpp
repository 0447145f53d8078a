#include "cli_model/shown_text.h"

#include <QStringView>

#include <array>
#include <utility>

namespace tandrel {

namespace {

// A code point and the UTF-16 units it takes, read at `at`; a lone surrogate is read as itself.
struct CodePoint {
    char32_t value;
    qsizetype units;
};

CodePoint codePointAt(QStringView text, qsizetype at)
{
    const QChar c = text[at];
    if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[at + 1]), 2};
    return {c.unicode(), 1};
}

QString escaped(char32_t c)
{
    if (c < 0x20 || c == 0x7F)
        return QStringLiteral("\\x%1").arg(unsigned(c), 2, 16, QLatin1Char('0'));
    if (c <= 0xFFFF)
        return QStringLiteral("\\u%1").arg(unsigned(c), 4, 16, QLatin1Char('0'));
    return QStringLiteral("\\U%1").arg(unsigned(c), 8, 16, QLatin1Char('0'));
}

// The blocks whose characters a terminal draws two columns wide (East Asian Wide and Full-width).
constexpr std::array<std::pair<char32_t, char32_t>, 14> kWideBlocks = {{
    {0x1100, 0x115F},   // Hangul leading consonants
    {0x2E80, 0x303E},   // CJK radicals, ideographic punctuation
    {0x3041, 0x33FF},   // kana, CJK symbols and compatibility
    {0x3400, 0x4DBF},   // CJK extension A
    {0x4E00, 0x9FFF},   // CJK ideographs
    {0xA000, 0xA4CF},   // Yi
    {0xAC00, 0xD7A3},   // Hangul syllables
    {0xF900, 0xFAFF},   // CJK compatibility ideographs
    {0xFE30, 0xFE4F},   // CJK compatibility forms
    {0xFF00, 0xFF60},   // full-width forms (half-width katakana follow, from U+FF61)
    {0xFFE0, 0xFFE6},   // full-width signs
    {0x1F300, 0x1F64F}, // pictographs and emoticons
    {0x1F900, 0x1F9FF}, // supplemental pictographs
    {0x20000, 0x3FFFD}, // CJK extensions B and beyond
}};

int columnsOf(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing)
        return 0;
    for (const auto& [first, last] : kWideBlocks)
        if (c >= first && c <= last)
            return 2;
    return 1;
}

} // namespace

bool cannotBeSeen(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return false;
    }
}

QString printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const CodePoint c = codePointAt(text, at);
        if (cannotBeSeen(c.value))
            shown += escaped(c.value);
        else
            shown += QStringView(text).sliced(at, c.units);
        at += c.units;
    }
    return shown;
}

int terminalColumns(const QString& text)
{
    int columns = 0;
    for (qsizetype at = 0; at < text.size();) {
        const CodePoint c = codePointAt(text, at);
        columns += columnsOf(c.value);
        at += c.units;
    }
    return columns;
}

QString fitToColumns(const QString& text, int columns)
{
    int used = 0;
    for (qsizetype at = 0; at < text.size();) {
        const CodePoint c = codePointAt(text, at);
        used += columnsOf(c.value);
        if (used > columns)
            return text.left(at);
        at += c.units;
    }
    return text;
}

} // namespace tandrel
