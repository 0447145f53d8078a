/*
 * Serialises a table layout and the places of its usage maps into one definition page.
 * buildTdefPage writes the header at fixed offsets, then appends the variable part in a strict
 * order: index entries, column descriptors, column names, real indexes, logical indexes, index
 * names and long-value maps. These sections hold no offsets to each other, so a reader finds them
 * by the header's counts and their order. The total length and free space go into the header last,
 * once the size is known.
 */
#include "tdef_builder.h"

#include "byte_codec.h"
#include "platform/jet/jet.h"

#include <algorithm>

namespace jet {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Names that differ only in case compare as equal, and the stable sorts that use this keep such
// names in layout order.
bool lessByName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

void appendName(Bytes& out, const QString& name)
{
    // The prefix counts bytes, not characters: "Id" is written as 4, followed by two 16-bit units.
    appendU16(out, static_cast<std::uint16_t>(name.size() * 2));
    for (const QChar unit : name)
        appendU16(out, unit.unicode());
}

// Jet's own tables list their descriptors sorted by name, user tables by column number.
std::vector<const ColumnLayout*> descriptorOrder(const TableLayout& table)
{
    // The pointers refer into table.columns, so the layout must stay unchanged while the order is
    // in use. A user table is not sorted here; its columns must already stand in number order.
    std::vector<const ColumnLayout*> order;
    for (const ColumnLayout& column : table.columns)
        order.push_back(&column);
    if (table.isSystem()) {
        std::stable_sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
            return lessByName(a->definition.name, b->definition.name);
        });
    }
    return order;
}

void appendDescriptor(Bytes& out, const TableLayout& table, const ColumnLayout& column)
{
    using namespace format;
    // Starting from a zeroed block of the full size keeps each descriptor equally long and leaves
    // the fields not written below at 0.
    Bytes descriptor(ColumnDescriptorSize, 0);
    writeU8(descriptor, OffsetColumnType, static_cast<std::uint8_t>(column.definition.type));
    writeU32(descriptor, OffsetColumnMagic, TdefMagic);
    writeU16(descriptor, OffsetColumnNumber, column.number);
    writeU16(descriptor, OffsetColumnVarIndex, column.varIndex);
    // System tables carry 0 in the second number field, while user tables repeat the column
    // number.
    writeU16(descriptor, OffsetColumnNumberAgain, table.isSystem() ? 0 : column.number);
    writeU16(descriptor, OffsetColumnSortOrder, column.definition.sortOrder);
    writeU8(descriptor, OffsetColumnFlags, column.definition.flags);
    writeU16(descriptor, OffsetColumnFixedOffset, column.isVariable ? 0 : column.fixedOffset);
    writeU16(descriptor, OffsetColumnLength, column.length);
    out.insert(out.end(), descriptor.begin(), descriptor.end());
}

void appendRealIndex(Bytes& out, const IndexSpec& index, const IndexStorage& storage)
{
    using namespace format;
    Bytes definition(RealIndexDefinitionSize, 0);
    writeU32(definition, OffsetRealIndexSignature, RealIndexSignature);
    // Every slot is written, used or not. An index on two columns fills slots 0 and 1, and the
    // others get the unused marker with an order byte of 0, so that they can't be taken for column
    // 0.
    for (std::size_t slot = 0; slot < RealIndexColumnSlots; ++slot) {
        const std::size_t at = OffsetRealIndexColumns + slot * RealIndexColumnSlotSize;
        const bool used = slot < index.columns.size();
        writeU16(definition, at, used ? index.columns[slot] : RealIndexUnusedColumn);
        writeU8(definition, at + 2, used ? RealIndexAscending : 0);
    }
    writeU32(definition, OffsetRealIndexUsageMap, storage.usageMap);
    writeU32(definition, OffsetRealIndexRootPage, storage.rootPage);
    writeU8(definition, OffsetRealIndexFlags, index.flags);
    out.insert(out.end(), definition.begin(), definition.end());
}

void appendLogicalIndex(Bytes& out, const IndexSpec& index, std::uint32_t number)
{
    using namespace format;
    Bytes definition(LogicalIndexDefinitionSize, 0);
    writeU32(definition, OffsetLogicalIndexMagic, TdefMagic);
    writeU32(definition, OffsetLogicalIndexNumber, number);
    // Each logical index has a real index of its own with the same number. That number must
    // therefore be the position at which buildTdefPage appended the real index.
    writeU32(definition, OffsetLogicalIndexRealNumber, number);
    writeU32(definition, OffsetLogicalIndexRelatedIndex, NoRelatedIndex);
    for (std::size_t i = 0; i < LogicalIndexUnknown21Length; ++i)
        writeU8(definition, OffsetLogicalIndexUnknown21 + i, LogicalIndexUnknown21);
    writeU8(definition, OffsetLogicalIndexType, index.type);
    out.insert(out.end(), definition.begin(), definition.end());
}

} // namespace

// Returns exactly PageSize bytes, or throws when the storage does not fit the layout or the
// definition does not fit the page.
Bytes buildTdefPage(const TableLayout& table, const TableStorage& storage)
{
    using namespace format;
    const auto indexCount = static_cast<std::uint32_t>(table.indexes.size());
    // Storage entries are matched to indexes and long-value columns by position alone, so the
    // counts must agree before anything below subscripts them.
    if (storage.indexes.size() != indexCount
        || storage.longValues.size() != table.longValueColumns().size())
        throw Error("table " + table.name.toStdString() + ": storage does not match its layout");

    Bytes tdef(TdefHeaderSize, 0);
    writeU8(tdef, OffsetPageType, static_cast<std::uint8_t>(PageType::TableDefinition));
    writeU8(tdef, OffsetPageMarker, PageMarker);
    writeU32(tdef, OffsetTdefNextPage, 0);
    writeU32(tdef, OffsetTdefMagic, TdefMagic);
    writeU32(tdef, OffsetTdefRowCount, storage.rowCount);
    writeU8(tdef, OffsetTdefAutoNumberFlag, 1);
    writeU8(tdef, OffsetTdefTableType, table.tableType);
    const auto columnCount = static_cast<std::uint16_t>(table.columns.size());
    // The highest column count equals the present one, as the layout's columns are the only ones
    // the table has had.
    writeU16(tdef, OffsetTdefMaxColumns, columnCount);
    writeU16(tdef, OffsetTdefVarColumns, table.varColumnCount);
    writeU16(tdef, OffsetTdefColumnCount, columnCount);
    // Both counts are the same because each index yields one logical and one real definition.
    writeU32(tdef, OffsetTdefLogicalIndexCount, indexCount);
    writeU32(tdef, OffsetTdefRealIndexCount, indexCount);
    writeU32(tdef, OffsetTdefOwnedMap, storage.ownedMap);
    writeU32(tdef, OffsetTdefFreeMap, storage.freeMap);

    for (const IndexStorage& index : storage.indexes) {
        Bytes entry(RealIndexEntrySize, 0);
        writeU32(entry, OffsetRealIndexEntryUniqueKeys, index.uniqueKeys);
        tdef.insert(tdef.end(), entry.begin(), entry.end());
    }

    // One order serves the descriptors, the names and the long-value maps. Descriptors and names
    // are separate runs paired by position, so sorting one without the other would give columns
    // the wrong names.
    const std::vector<const ColumnLayout*> columns = descriptorOrder(table);
    for (const ColumnLayout* column : columns)
        appendDescriptor(tdef, table, *column);
    for (const ColumnLayout* column : columns)
        appendName(tdef, column->definition.name);

    // Real indexes stay in layout order: their position is the number by which logical indexes
    // refer to them, and it also matches the entries written after the header.
    for (std::uint32_t i = 0; i < indexCount; ++i)
        appendRealIndex(tdef, table.indexes[i], storage.indexes[i]);
    // Logical indexes are numbered in creation order but listed by name, as Jet lists them.
    std::vector<std::uint32_t> byName(indexCount);
    for (std::uint32_t i = 0; i < indexCount; ++i)
        byName[i] = i;
    // Only the listing order changes, not the numbers. With "PrimaryKey" as index 0 and "Code" as
    // index 1, byName becomes {1, 0}, so "Code" comes first and still refers to real index 1.
    std::stable_sort(byName.begin(), byName.end(), [&](std::uint32_t a, std::uint32_t b) {
        return lessByName(table.indexes[a].name, table.indexes[b].name);
    });
    for (const std::uint32_t number : byName)
        appendLogicalIndex(tdef, table.indexes[number], number);
    // The names must follow the same order as the logical definitions, since a name carries no
    // index number.
    for (const std::uint32_t number : byName)
        appendName(tdef, table.indexes[number].name);

    // The long-value maps follow the descriptor order.
    const std::vector<std::uint16_t> longValueNumbers = table.longValueColumns();
    for (const ColumnLayout* column : columns) {
        const auto at = std::find(longValueNumbers.begin(), longValueNumbers.end(), column->number);
        if (at == longValueNumbers.end())
            continue;
        // The maps are stored in longValueColumns() order, which can differ from the descriptor
        // order, so the position in that list selects them.
        const LongValueStorage& maps = storage.longValues[at - longValueNumbers.begin()];
        appendU16(tdef, column->number);
        appendU32(tdef, maps.ownedMap);
        appendU32(tdef, maps.freeMap);
    }
    // No count precedes the long-value entries; this value in place of a column number ends them.
    appendU16(tdef, TdefTerminator);

    // Checked before the free space is computed, where the unsigned subtraction would wrap, and
    // before the resize, which would cut off the end of the definition.
    if (tdef.size() + TdefFreeSpaceReserve > PageSize)
        throw Error("table " + table.name.toStdString() + ": its definition of "
                    + std::to_string(tdef.size()) + " bytes does not fit one page");
    // The length covers the header and the sections but not the padding, so it has to be taken
    // before the resize.
    writeU32(tdef, OffsetTdefLength, static_cast<std::uint32_t>(tdef.size()));
    writeU16(tdef, OffsetTdefFreeSpace,
             static_cast<std::uint16_t>(PageSize - tdef.size() - TdefFreeSpaceReserve));
    tdef.resize(PageSize, 0);
    return tdef;
}

} // namespace jet
