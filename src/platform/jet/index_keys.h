#pragma once

// Index keys as Jet 4.0 sorts them, one column's key each: the fixed-size numbers (integers,
// currency, floating point and dates), and text under the General (legacy) sort order of Jet 4.0
// (LCID 0x0409, version 0). Each key starts with the ascending flag; a descending column stores
// every byte of its key complemented (entry_key.h), and a descending text key ends in one more 00.
// The text key codes are known for printable ASCII (letters case-insensitive) but the apostrophe
// and the hyphen, and for the characters of the parameter file's table name; any other character
// is refused rather than given a key Jet would not find.

#include <QString>

#include <cstdint>
#include <vector>

namespace jet {

std::vector<std::uint8_t> byteKey(std::uint8_t value);
std::vector<std::uint8_t> integerKey(std::int16_t value);
std::vector<std::uint8_t> longKey(std::int32_t value);
std::vector<std::uint8_t> currencyKey(std::int64_t value);
std::vector<std::uint8_t> singleKey(float value);
std::vector<std::uint8_t> doubleKey(double value); // also dates

bool hasGeneralLegacyKey(const QString& text);
// Throws when a character has no known key code.
std::vector<std::uint8_t> generalLegacyTextKey(const QString& text);

} // namespace jet
