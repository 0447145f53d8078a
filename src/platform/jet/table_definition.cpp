/*
 * Reads a table definition, which may span a chain of pages, into a TableDefinition.
 * joinedTableDefinition first strings the pages into one buffer, so that parseDefinition can walk
 * header, index entries, column descriptors and names with a single running offset and need not
 * care about page borders. The column numbers and variable indexes are then checked for
 * duplicates, because RowLayout uses them to find mask bits and values.
 */
#include "table_definition.h"

#include "error_context.h"
#include "text_codec.h"

#include <algorithm>
#include <unordered_set>

namespace jet {

// Keeps the first page whole, header included, so offsets into the result equal offsets in that
// page; later pages lose their continuation header. If `pages` is given, each page number is
// appended in chain order, after whatever it already holds.
std::vector<std::uint8_t> joinedTableDefinition(const PageFile& file, std::uint32_t firstPage,
                                                std::vector<std::uint32_t>* pages)
{
    const auto first = file.page(firstPage, format::PageType::TableDefinition);
    std::vector<std::uint8_t> joined(first.begin(), first.end());
    std::unordered_set<std::uint32_t> visited{firstPage};
    if (pages != nullptr)
        pages->push_back(firstPage);
    auto next = readU32(first, format::OffsetTdefNextPage);
    while (next != 0) {
        // The page is recorded before it is read, so a page that points to itself is caught as
        // well. Without this a looped chain would grow the buffer without end.
        if (!visited.insert(next).second) {
            throw Error("the definition's page chain loops back to " + pageLocation(next));
        }
        const auto page = file.page(next, format::PageType::TableDefinition);
        if (pages != nullptr)
            pages->push_back(next);
        joined.insert(joined.end(), page.begin() + format::TdefContinuationHeaderSize, page.end());
        next = readU32(page, format::OffsetTdefNextPage);
    }
    return joined;
}

namespace {

ColumnDefinition readColumn(ConstBytes descriptor)
{
    ColumnDefinition column;
    // The cast accepts any byte, so an unknown type passes here and is reported by the row decoder
    // as not decoded.
    column.type = static_cast<format::ColumnType>(readU8(descriptor, format::OffsetColumnType));
    column.number = readU16(descriptor, format::OffsetColumnNumber);
    column.varIndex = readU16(descriptor, format::OffsetColumnVarIndex);
    column.flags = readU8(descriptor, format::OffsetColumnFlags);
    column.fixedOffset = readU16(descriptor, format::OffsetColumnFixedOffset);
    column.length = readU16(descriptor, format::OffsetColumnLength);
    column.sortOrder = readU16(descriptor, format::OffsetColumnSortOrder);
    column.sortVersion = readU8(descriptor, format::OffsetColumnSortVersion);
    return column;
}

// Two columns with one number would share a null-mask bit, and two with one variable index would
// share a value. The index is compared only for variable columns, as fixed ones are not located by
// it.
void checkDistinct(const std::vector<ColumnDefinition>& columns)
{
    std::unordered_set<std::uint16_t> numbers;
    std::unordered_set<std::uint16_t> varIndexes;
    for (const auto& column : columns) {
        if (!numbers.insert(column.number).second)
            throw Error("column number " + std::to_string(column.number) + " appears twice");
        if (!column.isFixedLength() && !varIndexes.insert(column.varIndex).second) {
            throw Error("variable-column index " + std::to_string(column.varIndex)
                        + " appears twice");
        }
    }
}

TableDefinition parseDefinition(ConstBytes tdef, std::uint32_t page)
{
    TableDefinition definition;
    definition.page = page;
    definition.maxColumns = readU16(tdef, format::OffsetTdefMaxColumns);
    definition.varColumnCount = readU16(tdef, format::OffsetTdefVarColumns);
    definition.ownedPagesMap = readU32(tdef, format::OffsetTdefOwnedMap);
    definition.freeSpaceMap = readU32(tdef, format::OffsetTdefFreeMap);
    definition.rowCount = readU32(tdef, format::OffsetTdefRowCount);
    const std::size_t columnCount = readU16(tdef, format::OffsetTdefColumnCount);
    const std::size_t realIndexCount = readU32(tdef, format::OffsetTdefRealIndexCount);
    definition.realIndexCount = realIndexCount;
    definition.logicalIndexCount = readU32(tdef, format::OffsetTdefLogicalIndexCount);
    if (columnCount > format::MaxColumns) {
        throw Error("offset " + hex(format::OffsetTdefColumnCount) + ": "
                    + std::to_string(columnCount) + " columns, expected at most "
                    + std::to_string(format::MaxColumns));
    }

    // The descriptors start after one entry per real index: with 2 real indexes, at TdefHeaderSize
    // + 2 * RealIndexEntrySize.
    std::size_t offset = format::TdefHeaderSize + realIndexCount * format::RealIndexEntrySize;
    // Covers all descriptors at once, so the subspans in the loop stay inside the buffer.
    requireRange(tdef.size(), offset, columnCount * format::ColumnDescriptorSize);
    for (std::size_t i = 0; i < columnCount; ++i) {
        definition.columns.push_back(
            readColumn(tdef.subspan(offset, format::ColumnDescriptorSize)));
        offset += format::ColumnDescriptorSize;
    }
    // The names follow the last descriptor in descriptor order, so they must be assigned before
    // the columns are sorted. Each has its length in bytes in front.
    for (auto& column : definition.columns) {
        const std::size_t nameLength = readU16(tdef, offset);
        offset += format::ColumnNameLengthSize;
        requireRange(tdef.size(), offset, nameLength);
        column.name = decodeText(tdef.subspan(offset, nameLength));
        offset += nameLength;
    }
    // The index section begins right after the last name, a place known only once every name has
    // been passed.
    definition.indexSectionOffset = offset;
    checkDistinct(definition.columns);
    // Descriptors numbered 3, 0, 2 end up as 0, 2, 3. Gaps stay, so a column's position in the
    // list need not equal its number.
    std::stable_sort(definition.columns.begin(), definition.columns.end(),
                     [](const auto& a, const auto& b) { return a.number < b.number; });
    return definition;
}

} // namespace

TableDefinition readTableDefinition(const PageFile& file, std::uint32_t page)
{
    // Wraps both steps, so a broken page chain and a bad descriptor are each reported with the
    // table's first page.
    return withContext("table definition at " + pageLocation(page), [&] {
        const auto joined = joinedTableDefinition(file, page);
        return parseDefinition(joined, page);
    });
}

} // namespace jet
