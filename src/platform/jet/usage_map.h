#pragma once

// Usage maps: the set of pages a table (or index, or long-value column) owns, stored in a row.
// An inline map (type 0) holds a bitmap for pages from a start page on; a reference map (type 1)
// lists bitmap pages, each covering a fixed span of page numbers. Both decode to the same list.

#include "page_file.h"

#include <cstdint>
#include <vector>

namespace jet {

// What to do with a bit for a page past the end of the file: the global map covers pages the file
// does not have yet, a table's map must not list any.
enum class PagesOutsideFile { Refuse, Ignore };

// The pages listed by the usage map stored in the row at `rowPointer`, in increasing order. Every
// page returned lies inside the file.
std::vector<std::uint32_t> readUsageMap(const PageFile& file, std::uint32_t rowPointer,
                                        PagesOutsideFile outside = PagesOutsideFile::Refuse);

// The pages the map itself is stored on: the page of its row and, for a reference map, its bitmap
// pages. Every page returned lies inside the file.
std::vector<std::uint32_t> usageMapStorage(const PageFile& file, std::uint32_t rowPointer);

} // namespace jet
