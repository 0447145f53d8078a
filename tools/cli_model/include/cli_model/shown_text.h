#pragma once

// Text as the command-line tools show it: in a message every character of outside text (a reply
// line, a file, an argument) that cannot be seen is escaped, a count takes its noun in the right
// number, and a line for the terminal is cut to the columns it has.

#include <QString>

namespace tandrel {

// "1 parameter", "2 parameters": a count with its noun in the number the count asks for.
inline QString counted(qsizetype count, const char* singular, const char* plural)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? singular : plural));
}

// `text` with each character that cannot be seen escaped: C0 controls and DEL as "\x05", C1
// controls, format characters (zero-width spaces, direction marks, ...), private-use, unassigned
// code points, lone surrogates and the line and paragraph separators as "\u0080" (beyond the
// basic plane "\U000f0000"). Everything else, spaces included, stays as it is.
QString printable(const QString& text);

// Whether printable() escapes the code point `c`.
bool cannotBeSeen(char32_t c);

// The columns `text` takes on a terminal: two for a wide or full-width character (kanji, kana,
// full-width forms; half-width katakana take one), none for a combining mark, one otherwise.
int terminalColumns(const QString& text);

// The longest start of `text` that takes at most `columns` columns; a character is never split.
QString fitToColumns(const QString& text, int columns);

} // namespace tandrel
