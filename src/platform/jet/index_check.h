#pragma once

// The checks of one index against its table: the tree's pages (owner, free space, leaf chain,
// node entries, usage map), the entries in key order, exactly one entry per row (none for a row
// whose key columns are all NULL when the index ignores nulls), no key twice in a unique index,
// and each key equal to the key of its row's values wherever the engine can compute it.

#include "checked_table.h"

#include <vector>

namespace jet {

// Returns the pages of the index's tree; when the tree cannot be walked to its end, every index
// page the table owns.
std::vector<std::uint32_t> checkIndex(const PageFile& file, const std::vector<bool>& inUse,
                                      const CheckedTable& table, const IndexDefinition& index,
                                      Verification& verification);

} // namespace jet
