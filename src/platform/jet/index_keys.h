#pragma once

// Index keys as Jet 4.0 sorts them, for the indexes of the Jet tables a new database carries:
// long integers, and text under the General (legacy) sort order of Jet 4.0 (LCID 0x0409, version 0).
// The text key codes are known only for the characters the catalog's names use: ASCII letters
// (case-insensitive), digits, and the characters of the parameter file's table name; any other
// character is refused rather than given a key Jet would not find.

#include <QString>

#include <cstdint>
#include <vector>

namespace jet {

std::vector<std::uint8_t> longKey(std::int32_t value);

bool hasGeneralLegacyKey(const QString& text);
// Throws when a character has no known key code.
std::vector<std::uint8_t> generalLegacyTextKey(const QString& text);

} // namespace jet
