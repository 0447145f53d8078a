#pragma once

// The page bookkeeping of a whole file: every page the global usage map has in use is of a known
// type and, for data and index pages, owned by a table; each table's owned-pages map lists exactly
// the data pages that name the table as their owner, and its free-space map only pages it owns;
// every data page in use records the free space it really has.

#include "platform/jet/checked_table.h"

#include <vector>

namespace jet {

// Whether each page of the file is in use, by the global usage map (pages it does not cover are).
std::vector<bool> pagesInUse(const PageFile& file);

void checkPages(const PageFile& file, const std::vector<bool>& inUse,
                const std::vector<CheckedTable>& tables, Verification& verification);

} // namespace jet
