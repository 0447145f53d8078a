#include "platform/jet/catalog.h"

#include "platform/jet/error_context.h"
#include "platform/jet/table_definition.h"
#include "platform/jet/table_scan.h"

#include <algorithm>

namespace jet {

namespace {

std::size_t catalogColumn(const TableDefinition& catalog, const char* name)
{
    const auto found = std::find_if(catalog.columns.begin(), catalog.columns.end(),
                                    [&](const auto& column) { return column.name == name; });
    if (found == catalog.columns.end())
        throw Error(std::string("the catalog has no column \"") + name + "\"");
    return static_cast<std::size_t>(found - catalog.columns.begin());
}

template <typename T>
const T& catalogValue(const Row& row, std::size_t column, const char* name)
{
    const auto* value = std::get_if<T>(&row[column]);
    if (value == nullptr)
        throw Error(std::string("a catalog row has no usable value in \"") + name + "\"");
    return *value;
}

bool isUserTable(std::int32_t type, std::int32_t flags)
{
    return (type & format::ObjectTypeMask) == format::ObjectTypeTable
        && (static_cast<std::uint32_t>(flags) & format::ObjectFlagsSystemMask) == 0;
}

} // namespace

std::vector<CatalogTable> readUserTables(const PageFile& file)
{
    return withContext("catalog", [&] {
        const auto catalog = readTableDefinition(file, format::CatalogTdefPage);
        const auto id = catalogColumn(catalog, format::CatalogColumnId);
        const auto name = catalogColumn(catalog, format::CatalogColumnName);
        const auto type = catalogColumn(catalog, format::CatalogColumnType);
        const auto flags = catalogColumn(catalog, format::CatalogColumnFlags);

        std::vector<CatalogTable> tables;
        for (const auto& row : readRows(file, catalog)) {
            // Rows without a type or flags (deleted objects' leftovers) are no tables.
            const auto* typeValue = std::get_if<std::int32_t>(&row[type]);
            const auto* flagsValue = std::get_if<std::int32_t>(&row[flags]);
            if (typeValue == nullptr || flagsValue == nullptr || !isUserTable(*typeValue, *flagsValue))
                continue;
            const auto objectId = catalogValue<std::int32_t>(row, id, format::CatalogColumnId);
            tables.push_back({catalogValue<QString>(row, name, format::CatalogColumnName),
                              static_cast<std::uint32_t>(objectId) & format::ObjectIdPageMask});
        }
        return tables;
    });
}

std::optional<CatalogTable> findUserTable(const PageFile& file, const QString& name)
{
    const auto tables = readUserTables(file);
    const auto found = std::find_if(tables.begin(), tables.end(), [&](const auto& table) {
        return table.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == tables.end())
        return std::nullopt;
    return *found;
}

} // namespace jet
