#pragma once

// Finds rows through an index the way Jet seeks a key: from the root, each node sends the search
// to the first child whose last entry is not below the key, or past every entry to the node's tail;
// on the leaf reached, the entries that hold the key are read, along the leaf chain for as long as
// they continue. A lookup reads one page per level and the leaves that hold the key.

#include "index_page.h"

#include <vector>

namespace jet {

// The rows whose entries hold exactly `key`, in index order. Throws on a malformed index.
std::vector<RowAddress> lookupRows(const PageFile& file, std::uint32_t rootPage,
                                   const KeyBytes& key);

} // namespace jet
