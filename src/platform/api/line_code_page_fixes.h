#pragma once

// Where the system's conversion of code page 932 differs from ICU's table for it. ICU's
// "windows-31j" (like its other names for code page 932: "cp932", "MS932", "Shift_JIS", all
// one table, "ibm-943_P15A-2003") has every double-byte code and the katakana bytes as the
// system has them. Apart from the control codes 1A, 1C and 7F, which it exchanges (and which
// the line carries as themselves), only these differ, as Microsoft's published table for the
// code page lists them.

namespace tandrel::line_code_page {

struct CodeFix {
    char16_t character;
    unsigned short code; // one byte, or lead byte << 8 | trail byte
};

// Bytes ICU does not decode; each comes back as the same character and goes out as the byte.
inline constexpr CodeFix kSingleByteCodes[] = {
    {u'\u0080', 0x80}, {u'\uF8F0', 0xA0}, {u'\uF8F1', 0xFD}, {u'\uF8F2', 0xFE}, {u'\uF8F3', 0xFF},
};

// Characters without a code of their own, sent as a near character (one way only), sorted.
// U+F86F, which ICU sends as 87 82, has none on the system and goes out as "?".
inline constexpr CodeFix kNearCharacters[] = {
    {u'\u00A1', 0x21},   {u'\u00A2', 0x8191}, {u'\u00A3', 0x8192}, {u'\u00A5', 0x5C},
    {u'\u00A6', 0x7C},   {u'\u00A9', 0x63},   {u'\u00AA', 0x61},   {u'\u00AB', 0x81E1},
    {u'\u00AC', 0x81CA}, {u'\u00AD', 0x2D},   {u'\u00AE', 0x52},   {u'\u00AF', 0x8150},
    {u'\u00B2', 0x32},   {u'\u00B3', 0x33},   {u'\u00B5', 0x83CA}, {u'\u00B7', 0x8145},
    {u'\u00B8', 0x8143}, {u'\u00B9', 0x31},   {u'\u00BA', 0x6F},   {u'\u00BB', 0x81E2},
    {u'\u00C0', 0x41},   {u'\u00C1', 0x41},   {u'\u00C2', 0x41},   {u'\u00C3', 0x41},
    {u'\u00C4', 0x41},   {u'\u00C5', 0x41},   {u'\u00C6', 0x41},   {u'\u00C7', 0x43},
    {u'\u00C8', 0x45},   {u'\u00C9', 0x45},   {u'\u00CA', 0x45},   {u'\u00CB', 0x45},
    {u'\u00CC', 0x49},   {u'\u00CD', 0x49},   {u'\u00CE', 0x49},   {u'\u00CF', 0x49},
    {u'\u00D0', 0x44},   {u'\u00D1', 0x4E},   {u'\u00D2', 0x4F},   {u'\u00D3', 0x4F},
    {u'\u00D4', 0x4F},   {u'\u00D5', 0x4F},   {u'\u00D6', 0x4F},   {u'\u00D8', 0x4F},
    {u'\u00D9', 0x55},   {u'\u00DA', 0x55},   {u'\u00DB', 0x55},   {u'\u00DC', 0x55},
    {u'\u00DD', 0x59},   {u'\u00DE', 0x54},   {u'\u00DF', 0x73},   {u'\u00E0', 0x61},
    {u'\u00E1', 0x61},   {u'\u00E2', 0x61},   {u'\u00E3', 0x61},   {u'\u00E4', 0x61},
    {u'\u00E5', 0x61},   {u'\u00E6', 0x61},   {u'\u00E7', 0x63},   {u'\u00E8', 0x65},
    {u'\u00E9', 0x65},   {u'\u00EA', 0x65},   {u'\u00EB', 0x65},   {u'\u00EC', 0x69},
    {u'\u00ED', 0x69},   {u'\u00EE', 0x69},   {u'\u00EF', 0x69},   {u'\u00F0', 0x64},
    {u'\u00F1', 0x6E},   {u'\u00F2', 0x6F},   {u'\u00F3', 0x6F},   {u'\u00F4', 0x6F},
    {u'\u00F5', 0x6F},   {u'\u00F6', 0x6F},   {u'\u00F8', 0x6F},   {u'\u00F9', 0x75},
    {u'\u00FA', 0x75},   {u'\u00FB', 0x75},   {u'\u00FC', 0x75},   {u'\u00FD', 0x79},
    {u'\u00FE', 0x74},   {u'\u00FF', 0x79},   {u'\u3094', 0x8394}, {u'\uF86F', 0x3F},
};

} // namespace tandrel::line_code_page
