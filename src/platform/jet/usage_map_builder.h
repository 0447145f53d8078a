#pragma once

// Usage-map rows for a new database. Every map is written inline (type 0) with start page 0 and the
// 69-byte row size of Access files, so it covers pages 0..511; the page plan refuses a database
// that would grow past that, instead of writing maps that miss pages.

#include <cstdint>
#include <vector>

namespace jet {

// A map listing `pages` (each below format::InlineMapPages).
std::vector<std::uint8_t> inlineUsageMap(const std::vector<std::uint32_t>& pages);

// The global map of page 1, in which a set bit marks a free page: pages 0..pageCount-1 are in use,
// every later page the map covers is free.
std::vector<std::uint8_t> globalUsageMap(std::uint32_t pageCount);

} // namespace jet
