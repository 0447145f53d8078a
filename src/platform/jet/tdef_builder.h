#pragma once

// Builds the table-definition (TDEF) page of a table: the 63-byte header with the row count and
// the row pointers of its usage maps, the column descriptors and names, the index definitions and
// the long-value columns' maps. A definition that would need a continuation page is refused.

#include "column_layout.h"

#include <cstdint>
#include <vector>

namespace jet {

// Row pointer (page << 8 | row) to a usage-map row.
using MapPointer = std::uint32_t;

struct IndexStorage {
    MapPointer usageMap = 0;
    std::uint32_t rootPage = 0;
    std::uint32_t uniqueKeys = 0;
};

struct LongValueStorage {
    MapPointer ownedMap = 0;
    MapPointer freeMap = 0;
};

// Where a table's pages are listed and how many rows it has; the index and long-value entries
// follow the order of TableLayout::indexes and TableLayout::longValueColumns().
struct TableStorage {
    std::uint32_t rowCount = 0;
    MapPointer ownedMap = 0;
    MapPointer freeMap = 0;
    std::vector<IndexStorage> indexes;
    std::vector<LongValueStorage> longValues;
};

std::vector<std::uint8_t> buildTdefPage(const TableLayout& table, const TableStorage& storage);

} // namespace jet
