/*
 * Tests one index against its table and adds each finding to a shared Verification. The tree is
 * read once; its pages are checked for ownership, free space and neighbours, then the entries of
 * its leaves are joined into one list that the order check and the row check both go through. The
 * row check ties entries to scanned rows by address and compares stored keys with keys computed
 * from the row's values. An Error that stops this becomes a fault too, and the index's pages are
 * then gathered by a scan of the file.
 */
#include "index_check.h"

#include "entry_key.h"
#include "error_context.h"
#include "index_tree.h"
#include "usage_map.h"

#include <map>
#include <set>

namespace jet {

namespace {

// Packs an address into one integer, page in the high bits, so that it can serve as a map key. Two
// addresses stay distinct as long as the row number fits below the shift.
std::uint32_t pointerOf(RowAddress address)
{
    return address.page << format::RowPointerPageShift | address.row;
}

std::string rowName(RowAddress address)
{
    return rowLocation(address.page, address.row);
}

// Page 0 stands for no neighbour in the leaf links, so it is worded as such instead of as a
// location.
std::string pageOrNone(std::uint32_t page)
{
    return page == 0 ? std::string("none") : pageLocation(page);
}

// Holds references to the caller's objects, so it must not outlive them. It is meant for a single
// run(), because m_repeats is not reset between runs.
class IndexCheck {
public:
    IndexCheck(const PageFile& file, const std::vector<bool>& inUse, const CheckedTable& table,
               const IndexDefinition& index, Verification& verification)
        : m_file(file), m_inUse(inUse), m_table(table), m_index(index), m_verification(verification)
    {
    }

    std::vector<std::uint32_t> run()
    {
        const IndexTree tree = readIndexTree(m_file, m_index.rootPage);
        // The page checks come before the entry checks, so their faults and counts are already in
        // the Verification if a later step throws.
        checkPages(tree);
        for (const std::string& what : tree.faults)
            fault(what);
        std::vector<IndexPageEntry> entries;
        // Joining the leaves in walk order lets the checks below compare the last entry of one
        // leaf with the first of the next.
        for (const IndexPage& leaf : tree.leaves)
            entries.insert(entries.end(), leaf.entries.begin(), leaf.entries.end());
        m_verification.entries += entries.size();
        checkOrder(entries);
        checkRows(entries);
        return tree.pages;
    }

private:
    void fault(const std::string& what)
    {
        addFault(m_verification, m_table.name, m_index.name, what);
    }

    void checkPages(const IndexTree& tree)
    {
        const std::vector<std::uint32_t> listed = readUsageMap(m_file, m_index.usageMap);
        // A set, because membership is looked up once for each page of the tree.
        const std::set<std::uint32_t> listedSet(listed.begin(), listed.end());
        for (const std::uint32_t page : tree.pages) {
            if (listedSet.count(page) == 0)
                fault(pageLocation(page)
                      + " belongs to the index, but its usage map does not list it");
            if (!m_inUse[page])
                fault(pageLocation(page)
                      + " belongs to the index, but the global usage map has it free");
        }
        m_verification.nodePages += tree.nodes.size();
        for (const auto* pages : {&tree.nodes, &tree.leaves}) {
            for (const IndexPage& page : *pages) {
                ++m_verification.indexPages;
                if (page.prefixLength != 0)
                    ++m_verification.compressedPages;
                checkPage(page);
            }
        }
        checkLeafChain(tree.leaves);
    }

    // Each leaf names its neighbours in the order the walk down the tree meets them, so that the
    // leaves are reached the same way along the chain, in both directions.
    void checkLeafChain(const std::vector<IndexPage>& leaves)
    {
        for (std::size_t i = 0; i < leaves.size(); ++i) {
            // For leaves 7, 9 and 12, leaf 9 must name 7 and 12, leaf 7 must name 0 and 9, and
            // leaf 12 must name 9 and 0. A single leaf must name 0 on both sides.
            const std::uint32_t previous = i == 0 ? 0 : leaves[i - 1].number;
            const std::uint32_t next = i + 1 == leaves.size() ? 0 : leaves[i + 1].number;
            if (leaves[i].previous != previous)
                fault("leaf " + pageLocation(leaves[i].number) + " names "
                      + pageOrNone(leaves[i].previous) + " as the previous leaf, expected "
                      + pageOrNone(previous));
            if (leaves[i].next != next)
                fault("leaf " + pageLocation(leaves[i].number) + " names "
                      + pageOrNone(leaves[i].next) + " as the next leaf, expected "
                      + pageOrNone(next));
        }
    }

    void checkPage(const IndexPage& page)
    {
        if (page.owner != m_table.definition.page)
            fault(pageLocation(page.number) + " is owned by " + pageLocation(page.owner)
                  + ", expected " + pageLocation(m_table.definition.page));
        // The free space is what lies between the end of the entries and the end of the page: with
        // a 4096-byte page and entries ending at 0xF00, 256 bytes.
        const std::size_t free = format::PageSize - page.entriesEnd;
        if (page.freeSpace != free)
            fault(pageLocation(page.number) + " records " + std::to_string(page.freeSpace)
                  + " bytes free, but its entries end at " + hex(page.entriesEnd) + ", leaving "
                  + std::to_string(free));
    }

    void checkOrder(const std::vector<IndexPageEntry>& entries)
    {
        // Starts at the second entry, so an empty index or one with a single entry passes.
        for (std::size_t i = 1; i < entries.size(); ++i) {
            if (!entryBefore(entries[i - 1], entries[i]))
                fault("the entry for " + rowName(entries[i].row) + " (key "
                      + hexBytes(entries[i].key) + ") is out of key order after the entry for "
                      + rowName(entries[i - 1].row) + " (key " + hexBytes(entries[i - 1].key)
                      + ")");
        }
    }

    // A unique index holds each key once; rows whose key columns are all NULL may share theirs.
    // The first repeat is named, the others counted.
    void checkUnique(const IndexPageEntry* previous, const IndexPageEntry& entry, const Row& values)
    {
        // Compares the stored keys of neighbouring entries only, which relies on key order putting
        // equal keys side by side. The null test comes last, as it matters only once two keys are
        // equal.
        if (!m_index.isUnique() || previous == nullptr || previous->key != entry.key
            || allKeyColumnsNull(m_table.definition, m_index, values))
            return;
        // With three entries sharing a key, the second raises the count to 1 and is reported here,
        // the third raises it to 2, and checkRows then reports one more.
        if (m_repeats++ == 0)
            fault("the entries for " + rowName(previous->row) + " and " + rowName(entry.row)
                  + " share the key " + hexBytes(entry.key) + ", but the index is unique");
    }

    void checkRows(const std::vector<IndexPageEntry>& entries)
    {
        std::map<std::uint32_t, std::size_t> rowAt;
        for (std::size_t i = 0; i < m_table.rows.size(); ++i)
            rowAt.emplace(pointerOf(m_table.rows[i].address), i);
        // Runs parallel to m_table.rows; a count still at zero after the loop marks a row that no
        // entry points at.
        std::vector<std::size_t> entryCount(m_table.rows.size(), 0);
        std::map<std::string, std::size_t> notComputed;
        const IndexPageEntry* previous = nullptr;
        for (const IndexPageEntry& entry : entries) {
            const auto found = rowAt.find(pointerOf(entry.row));
            if (found == rowAt.end()) {
                fault("an entry (key " + hexBytes(entry.key) + ") points at " + rowName(entry.row)
                      + ", which holds no row of the table");
                // Skipped before previous is set, so the next entry is compared with the last one
                // that led to a row.
                continue;
            }
            // Testing for exactly 2 reports a row once, even when it has three or more entries.
            if (++entryCount[found->second] == 2)
                fault(rowName(entry.row) + " has more than one entry");
            const Row& values = m_table.rows[found->second].values;
            checkUnique(previous, entry, values);
            // Set before the key is computed, so that uniqueness is still checked across entries
            // whose key the engine cannot compute.
            previous = &entry;
            const RowKey expected = rowKey(m_table.definition, m_index, values);
            if (!expected.key) {
                // Counted by reason, so that the summary gets one line per reason and not one per
                // entry.
                ++notComputed[expected.notComputed];
                continue;
            }
            ++m_verification.keysCompared;
            if (*expected.key != entry.key)
                fault("the entry for " + rowName(entry.row) + " holds the key "
                      + hexBytes(entry.key) + ", expected " + hexBytes(*expected.key));
        }
        for (std::size_t i = 0; i < m_table.rows.size(); ++i) {
            const ScannedRow& row = m_table.rows[i];
            // A row without an entry is accepted only if the index ignores nulls and all its key
            // columns are NULL there; one non-null key column makes an entry necessary.
            if (entryCount[i] == 0
                && !(m_index.ignoresNulls()
                     && allKeyColumnsNull(m_table.definition, m_index, row.values)))
                fault(rowName(row.address) + " has no entry");
        }
        if (m_repeats > 1)
            fault(std::to_string(m_repeats - 1) + " more entries repeat the key before them");
        for (const auto& [reason, count] : notComputed)
            m_verification.keysNotComputed.append(QStringLiteral("%1.%2: %3 entries (%4)")
                                                      .arg(m_table.name, m_index.name,
                                                           QString::number(count),
                                                           QString::fromStdString(reason)));
    }

    const PageFile& m_file;
    const std::vector<bool>& m_inUse;
    const CheckedTable& m_table;
    const IndexDefinition& m_index;
    Verification& m_verification;
    std::size_t m_repeats = 0; // entries of a unique index that repeat the key before them
};

} // namespace

std::vector<std::uint32_t> checkIndex(const PageFile& file, const std::vector<bool>& inUse,
                                      const CheckedTable& table, const IndexDefinition& index,
                                      Verification& verification)
{
    // Faults and counts recorded before the throw stay in the Verification; the error is added
    // after them.
    try {
        return IndexCheck(file, inUse, table, index, verification).run();
    } catch (const Error& error) {
        addFault(verification, table.name, index.name, error.what());
    }
    // The walk ended early: the tree's pages cannot be told from the table's other index pages.
    std::vector<std::uint32_t> owned;
    for (std::uint32_t number = 0; number < file.pageCount(); ++number) {
        const ConstBytes page = file.page(number);
        const auto type = static_cast<format::PageType>(page[format::OffsetPageType]);
        // The type is tested first, because the bytes at the owner offset are read as an owner
        // only on index pages. The one offset serves leaves and nodes alike.
        if ((type == format::PageType::IndexLeaf || type == format::PageType::IndexNode)
            && readU32(page, format::OffsetLeafOwner) == table.definition.page)
            owned.push_back(number);
    }
    return owned;
}

} // namespace jet
