// The lookup half of the public interface: rows of a user table found through one of its indexes.

#include "entry_key.h"
#include "error_context.h"
#include "index_lookup.h"
#include "row_decoder.h"
#include "table_scan.h"

#include <algorithm>

namespace jet {

namespace {

// The result refers into `indexes`, so the caller's vector must outlive it. Case is ignored, and
// if two names match, the first wins.
const IndexDefinition& indexNamed(const std::vector<IndexDefinition>& indexes, const QString& name)
{
    const auto found = std::find_if(indexes.begin(), indexes.end(), [&](const auto& index) {
        return index.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == indexes.end())
        throw Error("the table has no index \"" + name.toStdString() + "\"");
    return *found;
}

// A row of the table that holds `key` in the index's columns and NULL elsewhere.
Row rowHolding(const TableDefinition& table, const IndexDefinition& index, const Row& key)
{
    // A key for only the leading columns is refused: it must give one value per indexed column, in
    // index order.
    if (key.size() != index.columns.size())
        throw Error("the index has " + std::to_string(index.columns.size())
                    + " columns; the key has " + std::to_string(key.size()) + " values");
    // rowKey() reads values by table position, so the key is spread over a full-width row. With an
    // index on the columns at positions 2 and 0, key (a, b) gives row[2] = a and row[0] = b.
    Row row(table.columns.size(), Null{});
    for (std::size_t i = 0; i < key.size(); ++i) {
        const std::size_t column = columnPosition(table, index.columns[i].number);
        if (column == table.columns.size())
            throw Error("the index names column " + std::to_string(index.columns[i].number)
                        + ", which the table does not have");
        row[column] = key[i];
    }
    return row;
}

// The row an index entry points at, which must belong to the table.
Row rowAt(const PageFile& file, const TableDefinition& table, RowAddress address,
          LongValueReader& longValues, std::set<std::uint32_t>& reached)
{
    const DataPage page(file, address.page);
    // Checked before the row is read, so a stray entry raises an error instead of another table's
    // bytes being decoded with this table's columns.
    if (page.owner() != table.page)
        throw Error("an entry points at " + rowLocation(address.page, address.row)
                    + ", on a page owned by " + pageLocation(page.owner()));
    const RowSlot slot = followOverflow(file, table.page, readRow(file, address), reached);
    return decodeRow(table, slot.bytes, longValues);
}

std::vector<Row> rowsThrough(const PageFile& file, std::uint32_t definitionPage,
                             const QString& indexName, const Row& key)
{
    const TableDefinition table = readTableDefinition(file, definitionPage);
    const std::vector<IndexDefinition> indexes = readIndexDefinitions(file, table);
    const IndexDefinition& index = indexNamed(indexes, indexName);
    const RowKey wanted = rowKey(table, index, rowHolding(table, index, key));
    // Throwing keeps "cannot search for this" distinct from an empty result, which means no entry
    // matched.
    if (!wanted.key)
        throw Error("no key can be computed for these values: " + wanted.notComputed);
    LongValueReader longValues(file);
    // Shared by all the rows of one lookup, not reset for each entry.
    std::set<std::uint32_t> reached;
    std::vector<Row> rows;
    // Rows keep the order in which lookupRows() gives their addresses. One that cannot be read
    // fails the whole lookup; no partial result is returned.
    for (const RowAddress address : lookupRows(file, index.rootPage, *wanted.key))
        rows.push_back(rowAt(file, table, address, longValues, reached));
    return rows;
}

} // namespace

std::vector<Row> Database::findRows(const QString& table, const QString& index,
                                    const Row& key) const
{
    const TableEntry& entry = tableEntry(table);
    // tableEntry() has already run, so its errors do not get this prefix.
    return withContext(
        "table \"" + entry.name.toStdString() + "\", index \"" + index.toStdString() + "\"",
        [&] { return rowsThrough(PageFile(m_bytes), entry.definitionPage, index, key); });
}

} // namespace jet
