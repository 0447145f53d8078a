#pragma once

// Edits of a database's bytes for reader tests: a fixture is copied into memory and changed there
// to hold a structure (or a fault) that no fixture has. The edits use the reader's own internals to
// find what they change, so they work on any fixture.

#include "byte_codec.h"
#include "catalog.h"
#include "format.h"
#include "header_mask.h"
#include "table_definition.h"
#include "usage_map.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

namespace jet::test {

using Bytes = std::vector<std::uint8_t>;

inline MutableBytes pageOf(Bytes& bytes, std::uint32_t page)
{
    return MutableBytes(bytes).subspan(std::size_t{page} * format::PageSize, format::PageSize);
}

inline std::uint32_t appendPage(Bytes& bytes)
{
    const auto page = static_cast<std::uint32_t>(bytes.size() / format::PageSize);
    bytes.resize(bytes.size() + format::PageSize, 0);
    return page;
}

inline std::uint32_t tableDefinitionPage(const Bytes& bytes, const QString& table)
{
    for (const auto& entry : readUserTables(PageFile(bytes))) {
        if (entry.name == table)
            return entry.definitionPage;
    }
    throw Error("no user table \"" + table.toStdString() + "\"");
}

inline std::uint32_t ownedMapPointer(const Bytes& bytes, const QString& table)
{
    return readTableDefinition(PageFile(bytes), tableDefinitionPage(bytes, table)).ownedPagesMap;
}

inline std::vector<std::uint32_t> dataPages(const Bytes& bytes, const QString& table)
{
    return readUsageMap(PageFile(bytes), ownedMapPointer(bytes, table));
}

// The bytes of the row at `pointer`, which must be a live row.
inline MutableBytes rowAt(Bytes& bytes, std::uint32_t pointer)
{
    const auto page = pointer >> format::RowPointerPageShift;
    const auto row = pointer & format::RowPointerRowMask;
    auto pageBytes = pageOf(bytes, page);
    const std::size_t entryAt = format::OffsetDataRowOffsets + row * format::RowOffsetSize;
    const std::size_t start = readU16(pageBytes, entryAt) & format::RowOffsetMask;
    const std::size_t end =
        row == 0 ? format::PageSize
                 : (readU16(pageBytes, entryAt - format::RowOffsetSize) & format::RowOffsetMask);
    return pageBytes.subspan(start, end - start);
}

enum class PageUse { InUse, Free };

// Marks `page` in use or free in the global usage map (an inline map, in which a set bit marks a
// free page), where that map reaches it: beyond the map, a page counts as in use.
inline void markInGlobalMap(Bytes& bytes, std::uint32_t page, PageUse use)
{
    const MutableBytes map =
        rowAt(bytes, format::GlobalUsageMapPage << format::RowPointerPageShift);
    if (map[format::OffsetUsageMapType] != format::UsageMapInline)
        throw Error("the global usage map is no inline map");
    const std::uint32_t start = readU32(map, format::OffsetInlineMapStartPage);
    const std::size_t bit = page - start;
    if (page < start || bit >= (map.size() - format::OffsetInlineMapBitmap) * 8)
        return;
    auto& bits = map[format::OffsetInlineMapBitmap + bit / 8];
    const auto mask = static_cast<std::uint8_t>(1u << (bit % 8));
    bits = use == PageUse::Free ? static_cast<std::uint8_t>(bits | mask)
                                : static_cast<std::uint8_t>(bits & ~mask);
}

// The stored bytes of variable column `varIndex` in a row of a table with variable columns.
inline MutableBytes variableField(MutableBytes row, std::size_t varIndex)
{
    const std::size_t maskSize = (readU16(row, format::OffsetRowColumnCount) + 7u) / 8u;
    const std::size_t varCountAt = row.size() - maskSize - format::RowVarCountSize;
    const std::size_t varCount = readU16(row, varCountAt);
    const auto offsetAt = [&](std::size_t index) {
        return varCountAt - (index + 1) * format::RowVarOffsetSize;
    };
    const std::size_t start = readU16(row, offsetAt(varIndex));
    const std::size_t end =
        readU16(row, offsetAt(varIndex + 1 < varCount ? varIndex + 1 : varCount));
    return row.subspan(start, end - start);
}

// Appends a long-value page holding `rows`, packed from the end of the page as Jet does.
inline std::uint32_t appendLvalPage(Bytes& bytes, const std::vector<Bytes>& rows)
{
    const auto number = appendPage(bytes);
    auto page = pageOf(bytes, number);
    page[format::OffsetPageType] = static_cast<std::uint8_t>(format::PageType::Data);
    page[format::OffsetPageMarker] = format::PageMarker;
    std::copy(format::LvalSignature.begin(), format::LvalSignature.end(),
              page.begin() + format::OffsetLvalSignature);
    writeU16(page, format::OffsetDataRowCount, static_cast<std::uint16_t>(rows.size()));
    std::size_t end = format::PageSize;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        end -= rows[i].size();
        std::copy(rows[i].begin(), rows[i].end(), page.begin() + static_cast<long>(end));
        writeU16(page, format::OffsetDataRowOffsets + i * format::RowOffsetSize,
                 static_cast<std::uint16_t>(end));
    }
    return number;
}

// Changes a field inside the header's masked region.
template <typename Edit> void editMaskedHeader(Bytes& bytes, Edit&& edit)
{
    auto header = pageOf(bytes, format::HeaderPage);
    toggleHeaderMask(header);
    edit(header);
    toggleHeaderMask(header);
}

// Pages the reader visits for the tables of a file: header, catalog, every table definition, usage
// map and data page. Byte flips aimed at them reach the reader's checks.
inline std::vector<std::uint32_t> visitedPages(const Bytes& bytes)
{
    const PageFile file(bytes);
    std::set<std::uint32_t> pages{format::HeaderPage, format::GlobalUsageMapPage,
                                  format::CatalogTdefPage};
    std::vector<std::uint32_t> definitions{format::CatalogTdefPage};
    for (const auto& table : readUserTables(file))
        definitions.push_back(table.definitionPage);
    for (const auto page : definitions) {
        pages.insert(page);
        const auto map = readTableDefinition(file, page).ownedPagesMap;
        pages.insert(map >> format::RowPointerPageShift);
        for (const auto dataPage : readUsageMap(file, map))
            pages.insert(dataPage);
    }
    return {pages.begin(), pages.end()};
}

// A single-page table definition, taken apart so that columns can be removed or added and the
// definition stored again (spread over a second page when it has grown past one).
class TdefSurgery {
public:
    TdefSurgery(Bytes& bytes, std::uint32_t page) : m_bytes(bytes), m_page(page)
    {
        const auto tdef = pageOf(bytes, page);
        m_data.assign(tdef.begin(), tdef.end());
    }

    std::size_t columnCount() const { return readU16(m_data, format::OffsetTdefColumnCount); }

    std::size_t descriptorAt(std::size_t index) const
    {
        return format::TdefHeaderSize
               + readU32(m_data, format::OffsetTdefRealIndexCount) * format::RealIndexEntrySize
               + index * format::ColumnDescriptorSize;
    }

    std::size_t nameAt(std::size_t index) const
    {
        std::size_t offset = descriptorAt(columnCount());
        for (std::size_t i = 0; i < index; ++i)
            offset += format::ColumnNameLengthSize + readU16(m_data, offset);
        return offset;
    }

    // Index of the descriptor whose name is `name`.
    std::size_t find(const QString& name) const
    {
        for (std::size_t i = 0; i < columnCount(); ++i) {
            const auto at = nameAt(i);
            const std::size_t length = readU16(m_data, at);
            QString text;
            for (std::size_t c = 0; c < length; c += 2)
                text.append(QChar(readU16(m_data, at + format::ColumnNameLengthSize + c)));
            if (text == name)
                return i;
        }
        return columnCount();
    }

    // Stores the descriptors and names in reverse order, as Access stores MSysObjects' columns in
    // name order rather than by number.
    void reverseColumns()
    {
        const auto count = columnCount();
        const auto first = descriptorAt(0);
        Bytes reordered;
        for (std::size_t i = count; i-- > 0;) {
            const auto at = descriptorAt(i);
            reordered.insert(reordered.end(), m_data.begin() + static_cast<long>(at),
                             m_data.begin() + static_cast<long>(at + format::ColumnDescriptorSize));
        }
        for (std::size_t i = count; i-- > 0;) {
            const auto at = nameAt(i);
            const auto end = at + format::ColumnNameLengthSize + readU16(m_data, at);
            reordered.insert(reordered.end(), m_data.begin() + static_cast<long>(at),
                             m_data.begin() + static_cast<long>(end));
        }
        std::copy(reordered.begin(), reordered.end(), m_data.begin() + static_cast<long>(first));
    }

    void setRowCount(std::uint32_t rows) { writeU32(m_data, format::OffsetTdefRowCount, rows); }

    void removeColumn(std::size_t index)
    {
        const bool variable = (m_data[descriptorAt(index) + format::OffsetColumnFlags]
                               & format::ColumnFlagFixedLength)
                              == 0;
        const auto nameStart = nameAt(index);
        erase(nameStart, format::ColumnNameLengthSize + readU16(m_data, nameStart));
        erase(descriptorAt(index), format::ColumnDescriptorSize);
        addToU16(format::OffsetTdefColumnCount, -1);
        if (variable)
            addToU16(format::OffsetTdefVarColumns, -1);
    }

    // Appends a variable text column after every existing one, as ALTER TABLE ADD COLUMN does.
    void addTextColumn(const QString& name, std::uint16_t characters)
    {
        const auto number = readU16(m_data, format::OffsetTdefMaxColumns);
        const auto varIndex = readU16(m_data, format::OffsetTdefVarColumns);
        Bytes encodedName;
        appendU16(encodedName, static_cast<std::uint16_t>(name.size() * 2));
        for (const QChar c : name)
            appendU16(encodedName, c.unicode());
        const auto namesEnd = nameAt(columnCount());
        m_data.insert(m_data.begin() + static_cast<long>(namesEnd), encodedName.begin(),
                      encodedName.end());

        Bytes descriptor(format::ColumnDescriptorSize, 0);
        descriptor[format::OffsetColumnType] = static_cast<std::uint8_t>(format::ColumnType::Text);
        writeU32(descriptor, format::OffsetColumnMagic, format::TdefMagic);
        writeU16(descriptor, format::OffsetColumnNumber, number);
        writeU16(descriptor, format::OffsetColumnVarIndex, varIndex);
        writeU16(descriptor, format::OffsetColumnNumberAgain, number);
        descriptor[format::OffsetColumnFlags] = format::ColumnFlagUpdatable;
        writeU16(descriptor, format::OffsetColumnLength,
                 static_cast<std::uint16_t>(characters * 2));
        const auto descriptorsEnd = descriptorAt(columnCount());
        m_data.insert(m_data.begin() + static_cast<long>(descriptorsEnd), descriptor.begin(),
                      descriptor.end());

        addToU16(format::OffsetTdefColumnCount, 1);
        addToU16(format::OffsetTdefMaxColumns, 1);
        addToU16(format::OffsetTdefVarColumns, 1);
    }

    // Inserts unused real-index entries before the columns, which pushes them past the first page.
    void insertIndexEntries(std::size_t count)
    {
        const auto at = descriptorAt(0);
        m_data.insert(m_data.begin() + static_cast<long>(at), count * format::RealIndexEntrySize,
                      0);
        writeU32(
            m_data, format::OffsetTdefRealIndexCount,
            static_cast<std::uint32_t>(readU32(m_data, format::OffsetTdefRealIndexCount) + count));
    }

    // Stores the definition: on its page, continued on a new page when it has grown past one.
    void store()
    {
        auto first = pageOf(m_bytes, m_page);
        if (m_data.size() <= format::PageSize) {
            m_data.resize(format::PageSize, 0);
            std::copy(m_data.begin(), m_data.end(), first.begin());
            return;
        }
        const auto next = appendPage(m_bytes);
        first = pageOf(m_bytes, m_page);
        writeU32(m_data, format::OffsetTdefNextPage, next);
        std::copy_n(m_data.begin(), format::PageSize, first.begin());
        auto continuation = pageOf(m_bytes, next);
        continuation[format::OffsetPageType] =
            static_cast<std::uint8_t>(format::PageType::TableDefinition);
        continuation[format::OffsetPageMarker] = format::PageMarker;
        const auto rest = std::min(m_data.size() - format::PageSize,
                                   format::PageSize - format::TdefContinuationHeaderSize);
        std::copy_n(m_data.begin() + static_cast<long>(format::PageSize), rest,
                    continuation.begin() + static_cast<long>(format::TdefContinuationHeaderSize));
    }

private:
    void erase(std::size_t at, std::size_t length)
    {
        m_data.erase(m_data.begin() + static_cast<long>(at),
                     m_data.begin() + static_cast<long>(at + length));
    }

    void addToU16(std::size_t at, int delta)
    {
        writeU16(m_data, at, static_cast<std::uint16_t>(readU16(m_data, at) + delta));
    }

    Bytes& m_bytes;
    std::uint32_t m_page;
    Bytes m_data;
};

} // namespace jet::test
