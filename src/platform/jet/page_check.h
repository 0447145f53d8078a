#pragma once

// The page bookkeeping of a whole file: every page the global usage map has in use is of a known
// type and, for data and index pages, owned by a table; each table's owned-pages map lists exactly
// the data pages that name the table as their owner, and its free-space map only pages it owns;
// every data page in use records the free space it really has.

#include "checked_table.h"

#include <vector>

namespace jet {

// Whether each page of the file is in use, by the global usage map (pages it does not cover are).
std::vector<bool> pagesInUse(const PageFile& file);

void checkPages(const PageFile& file, const std::vector<bool>& inUse,
                const std::vector<CheckedTable>& tables, Verification& verification);

// The global usage map against what the tables reach: each table's definition, usage maps and
// long values are in use, and each page in use that holds a definition, a usage bitmap, index
// entries or live long-value rows is reached by a table. `reached`: the pages reached otherwise,
// every index tree's and the definition of every table the catalog names, checked or not.
void checkPagesReached(const PageFile& file, const std::vector<bool>& inUse,
                       const std::vector<CheckedTable>& tables,
                       const std::vector<std::uint32_t>& reached, Verification& verification);

} // namespace jet
