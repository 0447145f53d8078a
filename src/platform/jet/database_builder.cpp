#include "database_builder.h"

#include "data_page_builder.h"
#include "format.h"
#include "header_page_builder.h"
#include "index_keys.h"
#include "index_leaf_builder.h"
#include "system_objects.h"
#include "system_tables.h"
#include "tdef_builder.h"
#include "usage_map_builder.h"

namespace jet {

namespace {

MapPointer rowPointer(std::uint32_t page, std::uint8_t row)
{
    return page << format::RowPointerPageShift | row;
}

// The pages of the file being built, numbered as they are reserved.
class PagePlan {
public:
    std::uint32_t reserve()
    {
        m_pages.emplace_back();
        return static_cast<std::uint32_t>(m_pages.size() - 1);
    }
    void set(std::uint32_t page, Bytes bytes) { m_pages[page] = std::move(bytes); }
    std::uint32_t pageCount() const { return static_cast<std::uint32_t>(m_pages.size()); }

    Bytes fileBytes() const
    {
        Bytes file;
        file.reserve(m_pages.size() * format::PageSize);
        for (const Bytes& page : m_pages)
            file.insert(file.end(), page.begin(), page.end());
        return file;
    }

private:
    std::vector<Bytes> m_pages;
};

// Rows of usage maps, all on one page owned by no table. Each table's maps are added in the order
// Jet writes them: owned pages, free space, the long-value columns' pairs, the indexes.
class UsageMapRows {
public:
    explicit UsageMapRows(std::uint32_t page) : m_page(page), m_builder(format::UsageMapPageOwner)
    {
    }

    void addTableMaps(const TableLayout& table, const std::vector<std::uint32_t>& dataPages,
                      const std::vector<std::uint32_t>& indexPages, TableStorage& storage)
    {
        // The last data page is the one that still takes inserts.
        storage.ownedMap = add(dataPages);
        storage.freeMap = dataPages.empty() ? add({}) : add({dataPages.back()});
        for (std::size_t i = 0; i < table.longValueColumns().size(); ++i) {
            const MapPointer owned = add({});
            storage.longValues.push_back({owned, add({})});
        }
        storage.indexes.resize(indexPages.size());
        for (std::size_t i = 0; i < indexPages.size(); ++i) {
            storage.indexes[i].usageMap = add({indexPages[i]});
            storage.indexes[i].rootPage = indexPages[i];
        }
    }
    const Bytes& page() const { return m_builder.page(); }

private:
    MapPointer add(const std::vector<std::uint32_t>& pages)
    {
        const Bytes row = inlineUsageMap(pages);
        if (!m_builder.fits(row.size()))
            throw Error("the usage maps of this many tables do not fit their page");
        return rowPointer(m_page, m_builder.addRow(row));
    }

    std::uint32_t m_page;
    DataPageBuilder m_builder;
};

// A Jet table: its layout, its TDEF and index leaf pages, and (for the catalog and MSysACEs) the
// one data page its rows fill.
struct SystemTable {
    TableLayout layout;
    std::uint32_t tdefPage = 0;
    std::vector<std::uint32_t> indexPages;
    std::vector<std::uint32_t> dataPages;
    std::vector<std::vector<IndexEntry>> indexEntries; // per index; empty for empty tables
    TableStorage storage;
};

// Fills a Jet table's one data page with `items` as rows and lists each row in the table's
// indexes; `keysOf(item)` gives the row's key for each index, in the layout's index order.
template <typename Item, typename RowOf, typename KeysOf>
DataPageBuilder fillSystemTable(SystemTable& table, const std::vector<Item>& items, RowOf rowOf,
                                KeysOf keysOf)
{
    DataPageBuilder page(table.tdefPage);
    for (const Item& item : items) {
        const Bytes row = packRow(table.layout, rowOf(item));
        if (!page.fits(row.size()))
            throw Error(table.layout.name.toStdString()
                        + ": the rows of this many tables do not fit its page");
        const std::uint8_t number = page.addRow(row);
        const std::vector<Bytes> keys = keysOf(item);
        for (std::size_t i = 0; i < keys.size(); ++i)
            table.indexEntries[i].push_back({keys[i], table.dataPages[0], number});
    }
    table.storage.rowCount = static_cast<std::uint32_t>(items.size());
    return page;
}

// Packs a user table's rows onto as many data pages as they need, reserving them in order.
std::vector<std::uint32_t> placeRows(PagePlan& plan, std::uint32_t owner,
                                     const std::vector<Bytes>& rows,
                                     std::vector<std::pair<std::uint32_t, DataPageBuilder>>& built)
{
    std::vector<std::uint32_t> pages;
    for (const Bytes& row : rows) {
        // A table's first row always opens a page of its own.
        if (pages.empty() || !built.back().second.fits(row.size())) {
            pages.push_back(plan.reserve());
            built.emplace_back(pages.back(), DataPageBuilder(owner));
        }
        built.back().second.addRow(row);
    }
    return pages;
}

} // namespace

Bytes buildDatabase(const Locale& locale, const std::vector<UserTableContent>& tables)
{
    // The page plan of a database Jet creates: header, global map, the four Jet TDEFs, their
    // usage maps, their index leaves, then the catalog's and MSysACEs' data pages. User tables
    // follow, each with its TDEF and then its data pages.
    PagePlan plan;
    const std::uint32_t headerPage = plan.reserve();
    const std::uint32_t globalMapPage = plan.reserve();
    std::vector<SystemTable> system;
    for (TableLayout layout : {catalogTableLayout(), accessEntriesTableLayout(),
                               queriesTableLayout(), relationshipsTableLayout()}) {
        system.push_back({std::move(layout), plan.reserve(), {}, {}, {}, {}});
    }
    SystemTable& catalog = system[0];
    SystemTable& accessEntries = system[1];
    const std::uint32_t mapsPage = plan.reserve();
    for (SystemTable& table : system) {
        for (std::size_t i = 0; i < table.layout.indexes.size(); ++i)
            table.indexPages.push_back(plan.reserve());
        table.indexEntries.resize(table.indexPages.size());
    }
    catalog.dataPages.push_back(plan.reserve());
    accessEntries.dataPages.push_back(plan.reserve());

    std::vector<std::uint32_t> systemTablePages;
    for (const SystemTable& table : system)
        systemTablePages.push_back(table.tdefPage);
    const DateTime created{headerCreationDate()};
    std::vector<CatalogObject> objects = jetCatalogObjects(systemTablePages, created);
    std::vector<AccessEntry> entries = jetAccessEntries(systemTablePages);

    UsageMapRows maps(mapsPage);
    for (SystemTable& table : system)
        maps.addTableMaps(table.layout, table.dataPages, table.indexPages, table.storage);

    std::vector<std::pair<std::uint32_t, DataPageBuilder>> dataPages;
    for (const UserTableContent& table : tables) {
        const std::uint32_t tdefPage = plan.reserve();
        const std::vector<std::uint32_t> pages = placeRows(plan, tdefPage, table.rows, dataPages);
        // The inline maps about to list these pages must reach every one of them.
        if (plan.pageCount() > format::InlineMapPages)
            throw Error("the database would need " + std::to_string(plan.pageCount())
                        + " pages; its usage maps cover " + std::to_string(format::InlineMapPages));
        TableStorage storage;
        storage.rowCount = static_cast<std::uint32_t>(table.rows.size());
        maps.addTableMaps(table.layout, pages, {}, storage);
        plan.set(tdefPage, buildTdefPage(table.layout, storage));
        objects.push_back(userTableObject(tdefPage, table.layout.name, table.created));
        const std::vector<AccessEntry> tableEntries = userTableAccessEntries(tdefPage);
        entries.insert(entries.end(), tableEntries.begin(), tableEntries.end());
    }

    const DataPageBuilder catalogRows =
        fillSystemTable(catalog, objects, catalogRow, [](const CatalogObject& object) {
            Bytes parentAndName = longKey(object.parentId);
            const Bytes nameKey = generalLegacyTextKey(object.name);
            parentAndName.insert(parentAndName.end(), nameKey.begin(), nameKey.end());
            return std::vector<Bytes>{parentAndName, longKey(object.id)}; // ParentIdName, Id
        });
    const DataPageBuilder aceRows =
        fillSystemTable(accessEntries, entries, accessEntryRow, [](const AccessEntry& entry) {
            return std::vector<Bytes>{longKey(entry.objectId)}; // ObjectId
        });
    for (SystemTable& table : system) {
        for (std::size_t i = 0; i < table.indexPages.size(); ++i) {
            table.storage.indexes[i].uniqueKeys = uniqueKeyCount(table.indexEntries[i]);
            plan.set(table.indexPages[i], buildIndexLeaf(table.tdefPage, table.indexEntries[i]));
        }
        plan.set(table.tdefPage, buildTdefPage(table.layout, table.storage));
    }

    plan.set(headerPage, buildHeaderPage(locale));
    DataPageBuilder globalMap(format::GlobalUsageMapOwner);
    globalMap.addRow(globalUsageMap(plan.pageCount()));
    globalMap.addRow(Bytes(format::UsageMapRowSize, 0));
    plan.set(globalMapPage, globalMap.page());
    plan.set(mapsPage, maps.page());
    plan.set(catalog.dataPages[0], catalogRows.page());
    plan.set(accessEntries.dataPages[0], aceRows.page());
    for (const auto& [page, builder] : dataPages)
        plan.set(page, builder.page());
    return plan.fileBytes();
}

} // namespace jet
