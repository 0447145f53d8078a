#pragma once

// One data page (type 0x01): its owner and its rows, located through the row-offset table. Rows are
// packed from the end of the page downward, so a row ends where the previous one starts. Every row
// handed out lies inside the page, behind the offset table; deleted rows are handed out empty.

#include "byte_codec.h"
#include "page_file.h"

#include <cstdint>

namespace jet {

struct RowSlot {
    std::uint16_t flags = 0; // the format::RowFlag* bits of the row's offset entry
    ConstBytes bytes;

    bool isDeleted() const;
    bool isOverflowPointer() const;
    bool isOverflowTarget() const;
};

// A row pointer split into its page and row number.
struct RowAddress {
    std::uint32_t page = 0;
    std::uint8_t row = 0;

    static RowAddress fromPointer(std::uint32_t pointer);
};

class DataPage {
public:
    DataPage(const PageFile& file, std::uint32_t number);

    std::uint32_t number() const { return m_number; }
    std::uint32_t owner() const;
    std::size_t rowCount() const { return m_rowCount; }
    RowSlot row(std::size_t index) const;

    std::uint16_t recordedFreeSpace() const;
    // The bytes between the row-offset table and the lowest row, deleted rows included: what the
    // free-space field must record.
    std::size_t freeBytes() const;
    std::size_t rowOffsetTableEnd() const;

private:
    std::uint16_t offsetEntry(std::size_t index) const;

    ConstBytes m_page;
    std::uint32_t m_number;
    std::size_t m_rowCount;
};

// The row at `address`, which must be a live row on a data page.
RowSlot readRow(const PageFile& file, RowAddress address);

} // namespace jet
