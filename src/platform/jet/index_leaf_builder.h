#pragma once

// Builds an index leaf page (type 0x04) that holds a whole index: the entries sorted by their
// bytes from offset 0x1E0 on, each a key followed by the row's page (3 bytes, big-endian) and row
// number, and the bitmap that marks where each entry starts and where the last one ends. No
// prefix compression, no sibling leaves.

#include <cstdint>
#include <vector>

namespace jet {

struct IndexEntry {
    std::vector<std::uint8_t> key;
    std::uint32_t page = 0;
    std::uint8_t row = 0;
};

// Throws when the entries do not fit one leaf.
std::vector<std::uint8_t> buildIndexLeaf(std::uint32_t tdefPage, std::vector<IndexEntry> entries);

// The number of distinct keys, which the table definition records per index.
std::uint32_t uniqueKeyCount(const std::vector<IndexEntry>& entries);

} // namespace jet
