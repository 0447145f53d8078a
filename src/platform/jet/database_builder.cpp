#include "platform/jet/database_builder.h"

#include "platform/jet/data_page_builder.h"
#include "platform/jet/format.h"
#include "platform/jet/header_page_builder.h"
#include "platform/jet/system_objects.h"
#include "platform/jet/system_tables.h"
#include "platform/jet/tdef_builder.h"
#include "platform/jet/usage_map_builder.h"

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

// Rows of usage maps, all on one page owned by no table.
class UsageMapRows {
public:
    explicit UsageMapRows(std::uint32_t page) : m_page(page), m_builder(format::UsageMapPageOwner) {}

    MapPointer add(const std::vector<std::uint32_t>& pages)
    {
        const Bytes row = inlineUsageMap(pages);
        if (!m_builder.fits(row.size()))
            throw Error("the usage maps of this many tables do not fit their page");
        return rowPointer(m_page, m_builder.addRow(row));
    }
    // A table's owned-pages and free-space maps: every data page, and the last one, which still
    // takes inserts.
    void addTableMaps(const std::vector<std::uint32_t>& dataPages, TableStorage& storage)
    {
        storage.ownedMap = add(dataPages);
        storage.freeMap = dataPages.empty() ? add({}) : add({dataPages.back()});
    }
    void addLongValueMaps(const TableLayout& table, TableStorage& storage)
    {
        for (std::size_t i = 0; i < table.longValueColumns().size(); ++i) {
            const MapPointer owned = add({});
            storage.longValues.push_back({owned, add({})});
        }
    }
    const Bytes& page() const { return m_builder.page(); }

private:
    std::uint32_t m_page;
    DataPageBuilder m_builder;
};

// Packs `rows` onto as many data pages of `owner` as they need, reserving the pages in order.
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
    PagePlan plan;
    const std::uint32_t headerPage = plan.reserve();
    const std::uint32_t globalMapPage = plan.reserve();
    const std::uint32_t catalogPage = plan.reserve();
    const std::uint32_t mapsPage = plan.reserve();
    const std::uint32_t catalogDataPage = plan.reserve();

    const DateTime created{headerCreationDate()};
    const TableLayout catalog = [] {
        TableLayout layout = catalogTableLayout();
        layout.indexes.clear();
        return layout;
    }();
    std::vector<CatalogObject> objects = jetCatalogObjects({catalogPage}, created);

    UsageMapRows maps(mapsPage);
    TableStorage catalogStorage;
    maps.addTableMaps({catalogDataPage}, catalogStorage);
    maps.addLongValueMaps(catalog, catalogStorage);

    std::vector<std::pair<std::uint32_t, DataPageBuilder>> dataPages;
    for (const UserTableContent& table : tables) {
        const std::uint32_t tdefPage = plan.reserve();
        const std::vector<std::uint32_t> pages = placeRows(plan, tdefPage, table.rows, dataPages);
        TableStorage storage;
        storage.rowCount = static_cast<std::uint32_t>(table.rows.size());
        maps.addTableMaps(pages, storage);
        plan.set(tdefPage, buildTdefPage(table.layout, storage));
        objects.push_back(userTableObject(tdefPage, table.layout.name, table.created));
    }

    DataPageBuilder catalogRows(catalogPage);
    for (const CatalogObject& object : objects) {
        const Bytes row = packRow(catalog, catalogRow(object));
        if (!catalogRows.fits(row.size()))
            throw Error("the catalog rows of this many tables do not fit their page");
        catalogRows.addRow(row);
    }
    catalogStorage.rowCount = static_cast<std::uint32_t>(objects.size());

    if (plan.pageCount() > format::InlineMapPages)
        throw Error("the database would need " + std::to_string(plan.pageCount())
                    + " pages; its usage maps cover " + std::to_string(format::InlineMapPages));

    plan.set(headerPage, buildHeaderPage(locale));
    DataPageBuilder globalMap(format::GlobalUsageMapOwner);
    globalMap.addRow(globalUsageMap(plan.pageCount()));
    globalMap.addRow(Bytes(format::UsageMapRowSize, 0));
    plan.set(globalMapPage, globalMap.page());
    plan.set(catalogPage, buildTdefPage(catalog, catalogStorage));
    plan.set(mapsPage, maps.page());
    plan.set(catalogDataPage, catalogRows.page());
    for (const auto& [page, builder] : dataPages)
        plan.set(page, builder.page());
    return plan.fileBytes();
}

} // namespace jet
