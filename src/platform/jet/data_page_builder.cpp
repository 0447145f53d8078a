/*
 * Fills a page buffer whose header is brought up to date with each row added, so the page can be
 * taken after any of them. The start of the lowest row and the free space move together: a
 * 100-byte row moves the start down by 100 and takes 102 from the free space, its offset entry
 * included.
 */
#include "data_page_builder.h"

#include "byte_codec.h"
#include "platform/jet/jet.h"

#include <algorithm>

namespace jet {

DataPageBuilder::DataPageBuilder(std::uint32_t owner)
    : m_page(format::PageSize, 0), m_freeSpace(format::PageSize - format::DataPageHeaderSize)
{
    writeU8(m_page, format::OffsetPageType, static_cast<std::uint8_t>(format::PageType::Data));
    writeU8(m_page, format::OffsetPageMarker, format::PageMarker);
    writeU16(m_page, format::OffsetDataFreeSpace, static_cast<std::uint16_t>(m_freeSpace));
    writeU32(m_page, format::OffsetDataOwner, owner);
}

bool DataPageBuilder::fits(std::size_t length) const
{
    return m_rowCount < format::MaxRowsPerPage && length + format::RowOffsetSize <= m_freeSpace;
}

std::uint8_t DataPageBuilder::addRow(std::span<const std::uint8_t> row)
{
    // Checked before anything changes, so a refused row leaves the page as it was.
    if (!fits(row.size()))
        throw Error("a row of " + std::to_string(row.size()) + " bytes does not fit the "
                    + std::to_string(m_freeSpace) + " bytes left on the page");
    m_rowsStart -= row.size();
    std::copy(row.begin(), row.end(), m_page.begin() + static_cast<std::ptrdiff_t>(m_rowsStart));
    // The row limit tested by fits() keeps this number within one byte.
    const auto number = static_cast<std::uint8_t>(m_rowCount);
    writeU16(m_page, format::OffsetDataRowOffsets + format::RowOffsetSize * m_rowCount,
             static_cast<std::uint16_t>(m_rowsStart));
    ++m_rowCount;
    m_freeSpace -= row.size() + format::RowOffsetSize;
    writeU16(m_page, format::OffsetDataRowCount, static_cast<std::uint16_t>(m_rowCount));
    writeU16(m_page, format::OffsetDataFreeSpace, static_cast<std::uint16_t>(m_freeSpace));
    return number;
}

} // namespace jet
