#pragma once

#include <QByteArray>
#include <QStringView>

namespace tandrel {

// The code page of the line: frames and replies travel in code page 932, one byte per
// single-byte character. ICU knows it under this name.
inline constexpr const char* kLineCodec = "Shift_JIS";

// The text as it goes on the line. A character that code page 932 has no code for becomes "?",
// as the system's own conversion makes it, rather than the converter's undefined code FC FC.
QByteArray toLineBytes(QStringView text);

} // namespace tandrel
