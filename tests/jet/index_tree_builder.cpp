/*
 * Gives an index of a database image held in memory a new tree of pages, computed from the rows
 * the table stores. The entries are read and sorted first; a builder then packs them into leaves
 * and puts levels of nodes on top until a single page is left, the root. Pages are appended to the
 * caller's buffer, and only when all of them stand are the usage maps written and the table's
 * definition pointed at the new root. The second entry point first makes a database of numbered
 * rows and then takes the same path.
 */
#include "index_tree_builder.h"

#include "fixture_surgery.h"

#include "data_page_builder.h"
#include "database_builder.h"
#include "entry_key.h"
#include "error_context.h"
#include "index_definition.h"
#include "index_page.h"
#include "index_tree.h"
#include "table_scan.h"
#include "tdef_builder.h"

#include <algorithm>
#include <optional>

namespace jet::test {

namespace {

using format::PageType;

constexpr std::size_t entriesRoom = format::PageSize - format::LeafEntriesStart;

// A page of the tree being built: its entries as stored (whole), and the last entry below it,
// which the page's parent repeats.
struct TreePage {
    std::uint32_t number = 0;
    std::vector<Bytes> entries;
    // Page number of the last child when no entry names it; stays 0 in leaves and in nodes without
    // a tail.
    std::uint32_t tail = 0;
    // In a node with a tail this comes from the tail's child, so it is not among `entries`.
    IndexPageEntry last;
};

// Writes the lowest `length` bytes, highest first: 0x012345 with length 3 gives 01 23 45. Higher
// bytes are dropped.
void appendBigEndian(Bytes& out, std::uint32_t value, std::size_t length)
{
    for (std::size_t i = length; i-- > 0;)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A leaf entry: the key, then the row's page (3 bytes) and row number; a node entry adds the child.
Bytes storedEntry(const IndexPageEntry& entry, std::optional<std::uint32_t> child = {})
{
    Bytes bytes = entry.key;
    appendBigEndian(bytes, entry.row.page, format::LeafEntryRowPointerSize - 1);
    bytes.push_back(entry.row.row);
    if (child)
        appendBigEndian(bytes, *child, format::NodeEntryChildPageSize);
    return bytes;
}

// Stores entries with the longest prefix they all share left out of every entry but the first.
void storeIndexPage(MutableBytes page, PageType type, std::uint32_t owner, std::uint32_t previous,
                    std::uint32_t next, const TreePage& content)
{
    // The boundary bits below are only ever ORed in, so the page has to start out as zeros.
    std::fill(page.begin(), page.end(), 0);
    page[format::OffsetPageType] = static_cast<std::uint8_t>(type);
    page[format::OffsetPageMarker] = format::PageMarker;
    writeU32(page, format::OffsetLeafOwner, owner);
    writeU32(page, format::OffsetIndexPreviousPage, previous);
    writeU32(page, format::OffsetIndexNextPage, next);
    writeU32(page, format::OffsetIndexTailPage, content.tail);
    const std::vector<Bytes>& entries = content.entries;
    // Starts at the whole length of the first entry and only shrinks. A page of one entry keeps
    // that length, though nothing is left out of it.
    std::size_t prefix = entries.empty() ? 0 : entries.front().size();
    for (const Bytes& entry : entries) {
        // Comparing each entry with the first is enough to find what all share: 7F 01 02, 7F 01 05
        // and 7F 03 01 give 2, then 1, so the prefix is 1. The four-iterator form stops at the end
        // of the shorter entry.
        const auto differ = std::mismatch(entry.begin(), entry.end(), entries.front().begin(),
                                          entries.front().end());
        prefix = std::min(prefix, static_cast<std::size_t>(differ.first - entry.begin()));
    }
    writeU16(page, format::OffsetIndexPrefixLength, static_cast<std::uint16_t>(prefix));
    std::size_t at = format::LeafEntriesStart;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t skip = i == 0 ? 0 : prefix;
        std::copy(entries[i].begin() + static_cast<long>(skip), entries[i].end(),
                  page.begin() + static_cast<long>(at));
        at += entries[i].size() - skip;
        // The bit marks where an entry ends, counted from the start of the entries. Stored lengths
        // of 9 and 5 set bits 9 and 14, both in the second byte of the bitmap.
        const std::size_t bit = at - format::LeafEntriesStart;
        page[format::OffsetLeafEntryBitmap + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    writeU16(page, format::OffsetLeafFreeSpace, static_cast<std::uint16_t>(format::PageSize - at));
}

// Lays out one level: consecutive runs of `items` (entries of stored `size`) that fit a page and
// the shape's limit. With `tailAfter`, each run takes one item more, its tail, where one is left.
struct Run {
    // Index of the run's first item; a tail, if there is one, is item `first + stored`.
    std::size_t first = 0;
    std::size_t stored = 0; // items stored as entries
    bool hasTail = false;
};

// Fills each page as far as it goes before starting the next. Nine items with a limit of 3 and
// tails give runs of 3 and a tail, 3 and a tail, then 1 without a tail, because nothing is left
// for it.
std::vector<Run> runsOf(const std::vector<std::size_t>& sizes, const TreeShape& shape,
                        bool tailAfter)
{
    std::vector<Run> runs;
    std::size_t i = 0;
    // The body runs once even for no items, so a table without rows still gets one empty leaf as
    // its root.
    do {
        Run run{i, 0, false};
        std::size_t bytes = 0;
        // Sizes are counted without prefix compression, which can only shorten entries, so a run
        // accepted here fits when it is stored.
        while (i < sizes.size() && bytes + sizes[i] <= entriesRoom
               && (shape.entriesPerPage == 0 || run.stored < shape.entriesPerPage)) {
            bytes += sizes[i++];
            ++run.stored;
        }
        // Reached only when a single entry is larger than the room of an empty page. Without the
        // throw, `i` would stand still and the loop would not end.
        if (run.stored == 0 && i < sizes.size())
            throw Error("an index entry of " + std::to_string(sizes[i]) + " bytes fits no page");
        // A tail follows at least one entry: a node of nothing but a tail is not written.
        if (tailAfter && i < sizes.size() && run.stored > 0) {
            // The tail lives in the page header, so it counts neither towards the bytes nor
            // towards the limit of entries.
            run.hasTail = true;
            ++i;
        }
        runs.push_back(run);
    } while (i < sizes.size());
    return runs;
}

class TreeBuilder {
public:
    TreeBuilder(Bytes& bytes, std::uint32_t owner, const TreeShape& shape)
        : m_bytes(bytes), m_owner(owner), m_shape(shape)
    {
        // Without tails, a node of one entry has one child, so each level would be as long as the
        // one below and the loop in build() would not end.
        if (shape.entriesPerPage == 1)
            throw Error("a tree of one entry a page never narrows to a root");
    }

    // Works from the leaves up. 100 entries at two a page make 50 leaves; with tails a node holds
    // up to three children, so the levels above have 17, 6, 2 and 1 pages, five levels in all.
    BuiltTree build(const std::vector<IndexPageEntry>& entries)
    {
        std::vector<std::size_t> sizes;
        for (const IndexPageEntry& entry : entries)
            sizes.push_back(storedEntry(entry).size());
        std::vector<TreePage> level;
        for (const Run& run : runsOf(sizes, m_shape, false)) {
            TreePage leaf;
            for (std::size_t i = run.first; i < run.first + run.stored; ++i)
                leaf.entries.push_back(storedEntry(entries[i]));
            // A run is empty only when there are no entries at all; that lone leaf has no parent
            // to read `last`.
            if (run.stored > 0)
                leaf.last = entries[run.first + run.stored - 1];
            level.push_back(std::move(leaf));
        }
        // Storing assigns the page numbers, which nodesOver() copies into the parents, so each
        // level is stored before the next is made.
        store(level, PageType::IndexLeaf);
        std::size_t levels = 1;
        for (; level.size() > 1; ++levels) {
            level = nodesOver(level);
            store(level, PageType::IndexNode);
        }
        return {level.front().number, levels};
    }

    // In the order they were appended, leaves first and the root last; empty until build() has
    // run.
    std::vector<std::uint32_t> pages() const { return m_pages; }

private:
    std::vector<TreePage> nodesOver(const std::vector<TreePage>& children)
    {
        std::vector<std::size_t> sizes;
        for (const TreePage& child : children)
            sizes.push_back(storedEntry(child.last, child.number).size());
        std::vector<TreePage> nodes;
        for (const Run& run : runsOf(sizes, m_shape, m_shape.lastChildInTail)) {
            TreePage node;
            for (std::size_t i = run.first; i < run.first + run.stored; ++i)
                node.entries.push_back(storedEntry(children[i].last, children[i].number));
            // A run of three starting at child 4 ends at child 7 with a tail and at child 6
            // without one.
            const std::size_t lastChild = run.first + run.stored - (run.hasTail ? 0 : 1);
            if (run.hasTail)
                node.tail = children[lastChild].number;
            // Taken from the tail's child where there is one; otherwise the entry in the level
            // above would end too early and not cover the keys below the tail.
            node.last = children[lastChild].last;
            nodes.push_back(std::move(node));
        }
        return nodes;
    }

    // Appends one page for each of `level`, chained in order, and stores them.
    void store(std::vector<TreePage>& level, PageType type)
    {
        // All pages are appended before any is written: a page's next link needs the number of its
        // successor, and growing the buffer may move it, which would leave earlier views of pages
        // dangling.
        for (TreePage& page : level) {
            page.number = appendPage(m_bytes);
            m_pages.push_back(page.number);
        }
        for (std::size_t i = 0; i < level.size(); ++i) {
            storeIndexPage(pageOf(m_bytes, level[i].number), type, m_owner,
                           i == 0 ? 0 : level[i - 1].number,
                           i + 1 == level.size() ? 0 : level[i + 1].number, level[i]);
        }
    }

    Bytes& m_bytes;
    std::uint32_t m_owner;
    TreeShape m_shape;
    std::vector<std::uint32_t> m_pages;
};

// Appends a page of usage-map rows holding one inline map of `pages`; returns its row pointer.
std::uint32_t appendUsageMap(Bytes& bytes, const std::vector<std::uint32_t>& pages)
{
    // Needs at least one page, which build() ensures. Bits count from the lowest page: with a
    // start of 120, page 125 is bit 5.
    const std::uint32_t start = *std::min_element(pages.begin(), pages.end());
    Bytes row(format::UsageMapRowSize, 0);
    row[format::OffsetUsageMapType] = format::UsageMapInline;
    writeU32(row, format::OffsetInlineMapStartPage, start);
    for (const std::uint32_t page : pages) {
        const std::size_t bit = page - start;
        // What counts is the distance from the start page, not how many pages are listed.
        if (bit >= format::InlineMapPages)
            throw Error("the tree's " + std::to_string(pages.size())
                        + " pages do not fit one inline usage map");
        row[format::OffsetInlineMapBitmap + bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    DataPageBuilder mapPage(format::UsageMapPageOwner);
    const std::uint8_t number = mapPage.addRow(row);
    // Appended after the tree's pages and not listed in the map it holds; only the global map
    // records it.
    const std::uint32_t page = appendPage(bytes);
    std::copy(mapPage.page().begin(), mapPage.page().end(), pageOf(bytes, page).begin());
    markInGlobalMap(bytes, page, PageUse::InUse);
    return page << format::RowPointerPageShift | number;
}

// Every entry of `index` over the table's rows, in key order.
std::vector<IndexPageEntry> indexEntries(const PageFile& file, TableDefinition definition,
                                         const IndexDefinition& index)
{
    // Only the key columns are decoded.
    std::erase_if(definition.columns, [&](const ColumnDefinition& column) {
        // `definition` was passed by value, so dropping columns here leaves the caller's copy
        // whole.
        return std::none_of(index.columns.begin(), index.columns.end(),
                            [&](const IndexColumn& key) { return key.number == column.number; });
    });
    std::vector<IndexPageEntry> entries;
    for (const ScannedRow& row : scanRows(file, definition)) {
        // A row with only some of its key columns null still gets an entry.
        if (index.ignoresNulls() && allKeyColumnsNull(definition, index, row.values))
            continue;
        const RowKey key = rowKey(definition, index, row.values);
        // Skipping the row instead would give a tree that silently lacks one of the table's rows.
        if (!key.key)
            throw Error("no key for " + rowLocation(row.address.page, row.address.row) + ": "
                        + key.notComputed);
        entries.push_back({*key.key, row.address, 0});
    }
    // The scan follows the rows' storage, while the builder takes the last entry of each run as
    // the highest on its page.
    std::sort(entries.begin(), entries.end(), entryBefore);
    return entries;
}

// Zero padding keeps names equally long up to id 99999, so they sort as their numbers do: row 7 is
// "k00007".
constexpr int nameDigits = 5;

} // namespace

BuiltTree buildIndexTree(Bytes& bytes, std::uint32_t tdefPage, const QString& index,
                         const TreeShape& shape)
{
    std::vector<IndexPageEntry> entries;
    std::size_t block = 0; // the real index's definition, in the table's definition page
    std::vector<std::uint32_t> replaced; // the pages of the tree the new one replaces
    {
        // Everything needed is copied out within this scope, so the reader is gone before the
        // buffer is changed.
        const PageFile file(bytes);
        const TableDefinition definition = readTableDefinition(file, tdefPage);
        const std::vector<IndexDefinition> indexes = readIndexDefinitions(file, definition);
        const auto found = std::find_if(indexes.begin(), indexes.end(),
                                        [&](const IndexDefinition& i) { return i.name == index; });
        if (found == indexes.end())
            throw Error("the table has no index " + index.toStdString());
        // Relies on the indexes being listed in the order of their definitions: the third one lies
        // two definition sizes past the start of the section.
        block =
            definition.indexSectionOffset
            + static_cast<std::size_t>(found - indexes.begin()) * format::RealIndexDefinitionSize;
        // Both fields written at the end must lie in the table's first definition page, the only
        // one changed here.
        if (block + format::RealIndexDefinitionSize > format::PageSize)
            throw Error("the index is defined on a continuation page");
        entries = indexEntries(file, definition, *found);
        if (found->rootPage != 0) // 0: a definition given no tree yet
            replaced = readIndexTree(file, found->rootPage).pages;
    }
    for (const std::uint32_t page : replaced)
        markInGlobalMap(bytes, page, PageUse::Free);
    TreeBuilder builder(bytes, tdefPage, shape);
    const BuiltTree tree = builder.build(entries);
    for (const std::uint32_t page : builder.pages())
        markInGlobalMap(bytes, page, PageUse::InUse);
    const std::uint32_t map = appendUsageMap(bytes, builder.pages());
    // Taken after the last append, since appending may move the buffer and invalidate the view.
    const MutableBytes tdef = pageOf(bytes, tdefPage);
    writeU32(tdef, block + format::OffsetRealIndexUsageMap, map);
    writeU32(tdef, block + format::OffsetRealIndexRootPage, tree.root);
    return tree;
}

QString nameOfRow(int id)
{
    return QStringLiteral("k%1").arg(id, nameDigits, 10, QLatin1Char('0'));
}

IndexedDatabase databaseWithIndexTree(int rows, const TreeShape& shape)
{
    const QString table = QString::fromLatin1(keysTable);
    // The length of "Name" is in bytes: six characters at two bytes each make 12.
    const std::vector<ColumnSpec> columns{
        {QStringLiteral("Id"), format::ColumnType::Long, 0,
         format::ColumnFlagFixedLength | format::ColumnFlagUpdatable, 0},
        {QStringLiteral("Name"), format::ColumnType::Text,
         static_cast<std::uint16_t>(2 * nameOfRow(0).size()), format::ColumnFlagUpdatable,
         format::SortOrderGeneral}};
    UserTableContent content{layoutTable(table, format::TableTypeUser, columns), {}, {}};
    for (int id = 0; id < rows; ++id)
        content.rows.push_back(packRow(content.layout, {id, nameOfRow(id)}));
    Bytes bytes = buildDatabase(Locale{}, {content});

    // The writer gives user tables no index: the definition is written again with one.
    const std::uint32_t tdefPage = tableDefinitionPage(bytes, table);
    const TableDefinition written = readTableDefinition(PageFile(bytes), tdefPage);
    const IndexSpec byName{QString::fromLatin1(nameIndex), {1}, format::IndexFlagAccess, 0};
    // Row count and both maps are carried over so that the rewritten definition still finds the
    // rows already stored. The index's own storage is left at its defaults until buildIndexTree()
    // fills in map and root.
    const TableStorage storage{
        written.rowCount, written.ownedPagesMap, written.freeSpaceMap, {IndexStorage{}}, {}};
    const Bytes tdef =
        buildTdefPage(layoutTable(table, format::TableTypeUser, columns, {byName}), storage);
    std::copy(tdef.begin(), tdef.end(), pageOf(bytes, tdefPage).begin());
    // Must follow the copy above, as it looks the index up by name in the definition stored in
    // `bytes`.
    const BuiltTree tree = buildIndexTree(bytes, tdefPage, QString::fromLatin1(nameIndex), shape);
    return {std::move(bytes), tree};
}

} // namespace jet::test
