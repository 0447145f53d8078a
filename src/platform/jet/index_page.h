#pragma once

// One index page: a leaf (type 0x04), whose entries point at rows, or an intermediate node (type
// 0x03), whose entries each repeat the last entry below one child page and name that page; a node
// may name one more child, its last, in its tail field instead of by an entry. Entries
// start at 0x1E0 and follow each other; a bitmap marks where each later entry starts and where the
// last one ends. With prefix compression every entry after the first leaves out the bytes it
// shares with the first; they are put back here, so each entry is whole.

#include "data_page.h"
#include "page_file.h"

#include <cstdint>
#include <vector>

namespace jet {

using KeyBytes = std::vector<std::uint8_t>;

struct IndexPageEntry {
    KeyBytes key; // the entry without its row pointer (and child page)
    RowAddress row;
    std::uint32_t child = 0; // nodes only
};

struct IndexPage {
    std::uint32_t number = 0;
    bool isLeaf = true;
    std::uint32_t owner = 0; // the table's TDEF page
    std::uint32_t previous = 0;
    std::uint32_t next = 0;
    std::uint32_t tail = 0; // nodes: the last child, named by no entry; 0 = none
    std::size_t prefixLength = 0;
    std::uint16_t freeSpace = 0; // as recorded
    std::size_t entriesEnd = 0;  // page offset where the last entry ends
    std::vector<IndexPageEntry> entries;
};

// Throws when the page is no index page or its entries do not fit it.
IndexPage readIndexPage(const PageFile& file, std::uint32_t number);

// Orders entries as Jet sorts them: by key bytes, then by row.
bool entryBefore(const IndexPageEntry& a, const IndexPageEntry& b);

} // namespace jet
