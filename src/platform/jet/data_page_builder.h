#pragma once

// Builds one data page (type 0x01): rows are packed from the end of the page downward, their
// offsets listed after the 14-byte header, and the free-space field kept exact
// (page size - header - 2 per row - row bytes). The same page kind carries table rows and
// usage-map rows; only the owner differs.

#include "format.h"

#include <cstdint>
#include <span>
#include <vector>

namespace jet {

class DataPageBuilder {
public:
    explicit DataPageBuilder(std::uint32_t owner);

    // True when a row of `length` bytes still fits, within the page's 255-row limit.
    bool fits(std::size_t length) const;
    // Adds a row and returns its row number. The row must fit.
    std::uint8_t addRow(std::span<const std::uint8_t> row);

    std::size_t rowCount() const { return m_rowCount; }
    const std::vector<std::uint8_t>& page() const { return m_page; }

private:
    std::vector<std::uint8_t> m_page;
    std::size_t m_rowCount = 0;
    std::size_t m_freeSpace;
    std::size_t m_rowsStart = format::PageSize; // start of the lowest row so far
};

} // namespace jet
