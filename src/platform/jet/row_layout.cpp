/*
 * Finds the parts of a row by working from both ends: the column count at the front gives the size
 * of the null mask at the very end, and the variable count and offset table lie just before that
 * mask. The constructor validates the whole offset table, which lets variableBytes subtract
 * offsets without checks of its own. fixedBytes checks its range on each call, since that depends
 * on the column's descriptor.
 */
#include "row_layout.h"

#include "error_context.h"

#include <algorithm>

namespace jet {

RowLayout::RowLayout(const TableDefinition& definition, ConstBytes row)
    : m_row(row), m_columnCount(readU16(row, format::OffsetRowColumnCount))
{
    // One bit per column, rounded up to whole bytes: 9 columns take (9 + 7) / 8 = 2 bytes.
    const std::size_t maskSize = (m_columnCount + 7u) / 8u;
    requireRange(row.size(), format::RowColumnCountSize, maskSize);
    m_mask = row.last(maskSize);
    m_dataEnd = row.size() - maskSize;
    // The row does not say whether it has an offset table, so the definition decides. A nonzero
    // variable count is enough, even if no listed column is variable.
    m_hasVarOffsets = definition.varColumnCount > 0
                      || std::any_of(definition.columns.begin(), definition.columns.end(),
                                     [](const auto& column) { return !column.isFixedLength(); });
    if (m_hasVarOffsets)
        readVarOffsets();
}

bool RowLayout::maskBit(const ColumnDefinition& column) const
{
    const std::size_t byte = column.number / 8u;
    // Column 10 is bit 2 of byte 1. A number beyond the mask reads as a clear bit, not as an
    // error.
    return byte < m_mask.size() && ((m_mask[byte] >> (column.number % 8u)) & 1u) != 0;
}

ConstBytes RowLayout::fixedBytes(const ColumnDefinition& column) const
{
    const std::size_t start = format::RowColumnCountSize + column.fixedOffset;
    // Testing start first keeps the unsigned subtraction from wrapping.
    if (start > m_dataEnd || column.length > m_dataEnd - start) {
        throw Error("fixed column " + std::to_string(column.number) + " at " + hex(start) + " ("
                    + std::to_string(column.length)
                    + " bytes) runs past the row's data, which ends at " + hex(m_dataEnd));
    }
    return m_row.subspan(start, column.length);
}

std::size_t RowLayout::fixedAreaEnd() const
{
    if (!m_hasVarOffsets)
        return m_dataEnd;
    return m_varOffsets.empty() ? m_endOfData : m_varOffsets.front();
}

std::optional<ConstBytes> RowLayout::variableBytes(const ColumnDefinition& column) const
{
    if (column.varIndex >= m_varOffsets.size())
        return std::nullopt;
    const std::size_t start = m_varOffsets[column.varIndex];
    // A value ends where the next begins: with offsets 20 and 26 and end of data 30, index 0 has 6
    // bytes and index 1 has 4.
    const std::size_t end = column.varIndex + 1u < m_varOffsets.size()
                                ? m_varOffsets[column.varIndex + 1u]
                                : m_endOfData;
    return m_row.subspan(start, end - start);
}

// From the end: null mask, var count, var offsets for index 0, 1, ..., then end-of-data.
void RowLayout::readVarOffsets()
{
    requireRange(m_dataEnd, format::RowColumnCountSize, format::RowVarCountSize);
    const std::size_t varCountAt = m_dataEnd - format::RowVarCountSize;
    const std::size_t varCount = readU16(m_row, varCountAt);
    // The extra slot holds the end-of-data offset.
    const std::size_t tableSize = (varCount + 1) * format::RowVarOffsetSize;
    if (tableSize > varCountAt - format::RowColumnCountSize) {
        throw Error("the row's " + std::to_string(varCount)
                    + " variable-column offsets do not fit in its " + std::to_string(m_row.size())
                    + " bytes");
    }
    const std::size_t endOfDataAt = varCountAt - tableSize;
    m_endOfData = readU16(m_row, endOfDataAt);
    for (std::size_t i = 0; i < varCount; ++i)
        m_varOffsets.push_back(readU16(m_row, varCountAt - (i + 1) * format::RowVarOffsetSize));

    // Variable data lies back to back in index order, before the offset table.
    std::size_t previous = format::RowColumnCountSize;
    // Runs one step past the last index so that end-of-data is checked too. Equal neighbours are
    // allowed and mean a value of no bytes; a falling offset would make the length in
    // variableBytes wrap.
    for (std::size_t i = 0; i <= varCount; ++i) {
        const std::size_t offset = i < varCount ? m_varOffsets[i] : m_endOfData;
        const std::size_t limit = endOfDataAt;
        if (offset < previous || offset > limit) {
            throw Error("variable-column offset " + std::to_string(i) + " is " + hex(offset)
                        + ", expected " + hex(previous) + ".." + hex(limit));
        }
        previous = offset;
    }
}

} // namespace jet
