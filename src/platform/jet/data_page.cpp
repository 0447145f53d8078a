/*
 * Reads rows out of a data page by way of its row-offset table. The constructor first makes sure
 * that the table itself fits the page, which lets the later lookups read entries by index. A row's
 * extent comes from its own entry and the one before it, and is checked before any bytes are
 * handed out. Fetching by address adds the rule that the row must not be deleted.
 */
#include "data_page.h"

#include "error_context.h"

#include <algorithm>

namespace jet {

bool RowSlot::isDeleted() const
{
    // The deleted value doubles as the mask for the row's state. The overflow tests compare the
    // same masked bits with other values, so a deleted row is not taken for an overflow row.
    return (flags & format::RowFlagDeleted) == format::RowFlagDeleted;
}

bool RowSlot::isOverflowPointer() const
{
    return (flags & format::RowFlagDeleted) == format::RowFlagOverflowPointer;
}

bool RowSlot::isOverflowTarget() const
{
    return (flags & format::RowFlagDeleted) == format::RowFlagOverflowTarget;
}

RowAddress RowAddress::fromPointer(std::uint32_t pointer)
{
    return {pointer >> format::RowPointerPageShift,
            static_cast<std::uint8_t>(pointer & format::RowPointerRowMask)};
}

DataPage::DataPage(const PageFile& file, std::uint32_t number)
    : m_page(file.page(number, format::PageType::Data)), m_number(number),
      m_rowCount(readU16(m_page, format::OffsetDataRowCount))
{
    if (rowOffsetTableEnd() > format::PageSize) {
        throw Error(pageLocation(number) + " offset " + hex(format::OffsetDataRowCount)
                    + ": row count " + std::to_string(m_rowCount)
                    + " needs a row-offset table larger than the page");
    }
}

std::uint32_t DataPage::owner() const
{
    return readU32(m_page, format::OffsetDataOwner);
}

std::size_t DataPage::rowOffsetTableEnd() const
{
    // With a 14-byte header and 2 bytes per entry, three rows end the table at 20.
    return format::OffsetDataRowOffsets + m_rowCount * format::RowOffsetSize;
}

std::uint16_t DataPage::recordedFreeSpace() const
{
    return readU16(m_page, format::OffsetDataFreeSpace);
}

std::size_t DataPage::freeBytes() const
{
    std::size_t lowest = format::PageSize;
    for (std::size_t index = 0; index < m_rowCount; ++index)
        lowest = std::min<std::size_t>(lowest, offsetEntry(index) & format::RowOffsetMask);
    // Offsets damaged enough to point into the table give 0, as the unsigned subtraction would
    // wrap around.
    return lowest > rowOffsetTableEnd() ? lowest - rowOffsetTableEnd() : 0;
}

std::uint16_t DataPage::offsetEntry(std::size_t index) const
{
    return readU16(m_page, format::OffsetDataRowOffsets + index * format::RowOffsetSize);
}

RowSlot DataPage::row(std::size_t index) const
{
    if (index >= m_rowCount) {
        throw Error(rowLocation(m_number, index) + " does not exist: the page has "
                    + std::to_string(m_rowCount) + " rows");
    }
    const auto entry = offsetEntry(index);
    RowSlot slot;
    slot.flags = static_cast<std::uint16_t>(entry & ~format::RowOffsetMask);
    // This comes before the range check, so a deleted row's offset cannot make this call fail.
    if (slot.isDeleted())
        return slot;

    const std::size_t start = entry & format::RowOffsetMask;
    // The previous entry bounds this row even if that row is deleted, so its flags are masked off.
    // With entries at 4000 and 3900, row 1 spans 3900..4000, which is 100 bytes.
    const std::size_t end =
        index == 0 ? format::PageSize : (offsetEntry(index - 1) & format::RowOffsetMask);
    const auto tableEnd = rowOffsetTableEnd();
    if (start < tableEnd || start > end || end > format::PageSize) {
        throw Error(rowLocation(m_number, index) + " lies outside its page: it spans " + hex(start)
                    + ".." + hex(end) + ", expected a range inside " + hex(tableEnd) + ".."
                    + hex(format::PageSize));
    }
    slot.bytes = m_page.subspan(start, end - start);
    return slot;
}

RowSlot readRow(const PageFile& file, RowAddress address)
{
    const DataPage page(file, address.page);
    const RowSlot slot = page.row(address.row);
    if (slot.isDeleted())
        throw Error(rowLocation(address.page, address.row) + " is referenced but deleted");
    // An overflow pointer is returned as it stands, not followed; the caller has to look at the
    // flags.
    return slot;
}

} // namespace jet
