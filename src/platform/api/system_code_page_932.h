#pragma once

// Code page 932 as Windows itself converts it (MultiByteToWideChar, WideCharToMultiByte), one
// code or one character at a time: the conversion that line_code_page_fixes.h makes ICU's agree
// with, taken where Qt has no ICU. Free of Qt, so that its test runs under Wine where there is no
// Qt for Windows. Other systems have none (system_code_page_932_none.cpp).

#include <optional>
#include <span>

namespace tandrel::system_code_page_932 {

// Whether the system has code page 932.
bool available();

// The character of one code: a byte from 0x80 that opens no pair, or a lead and a trail byte.
// Nothing where the code stands for no character.
std::optional<char16_t> characterOf(std::span<const unsigned char> code);

// The code of a character from U+0080 that is no surrogate, or of the near character the system
// sends in its place: one byte, or lead byte << 8 | trail byte. Nothing where it has neither.
std::optional<unsigned short> codeOf(char16_t character);

} // namespace tandrel::system_code_page_932
