/*
 * Lists a database's tables by scanning the rows of the catalog. The catalog's definition is read
 * from its fixed page and cut down to four columns, and each row typed as a table becomes a name,
 * a definition page and a system flag. The user list is that full list with the system tables
 * filtered out.
 */
#include "catalog.h"

#include "error_context.h"
#include "table_definition.h"
#include "table_scan.h"

#include <algorithm>

namespace jet {

namespace {

// The catalog reduced to the columns the reader uses, in this order. Jet leaves junk in fields it
// does not need, so only these are decoded.
enum CatalogColumn : std::size_t { IdColumn, NameColumn, TypeColumn, FlagsColumn };

TableDefinition catalogDefinition(const PageFile& file)
{
    auto catalog = readTableDefinition(file, format::CatalogTdefPage);
    std::vector<ColumnDefinition> used;
    // Rows are later indexed by CatalogColumn, so this list must keep the enum's order. Type and
    // flags are both read as 32-bit integers, so swapping them would raise no error here.
    for (const char* name : {format::CatalogColumnId, format::CatalogColumnName,
                             format::CatalogColumnType, format::CatalogColumnFlags}) {
        const auto found = std::find_if(catalog.columns.begin(), catalog.columns.end(),
                                        [&](const auto& column) { return column.name == name; });
        if (found == catalog.columns.end())
            throw Error(std::string("the catalog has no column \"") + name + "\"");
        used.push_back(*found);
    }
    catalog.columns = std::move(used);
    return catalog;
}

template <typename T> const T& catalogValue(const Row& row, std::size_t column, const char* name)
{
    // A field holding any other kind of value gives a null pointer here, and so an error.
    const auto* value = std::get_if<T>(&row[column]);
    if (value == nullptr)
        throw Error(std::string("a catalog row has no usable value in \"") + name + "\"");
    return *value;
}

} // namespace

std::vector<CatalogTable> readAllTables(const PageFile& file)
{
    return withContext("catalog", [&] {
        const auto catalog = catalogDefinition(file);
        std::vector<CatalogTable> tables;
        for (const auto& row : readRows(file, catalog)) {
            // A row without a type or flags names no table.
            const auto* type = std::get_if<std::int32_t>(&row[TypeColumn]);
            const auto* flags = std::get_if<std::int32_t>(&row[FlagsColumn]);
            if (type == nullptr || flags == nullptr
                || (*type & format::ObjectTypeMask) != format::ObjectTypeTable)
                continue;
            // The id and name are demanded only once the row is known to be a table, so another
            // object with an unusable name is skipped instead of failing the whole read.
            const auto objectId =
                catalogValue<std::int32_t>(row, IdColumn, format::CatalogColumnId);
            tables.push_back(
                {catalogValue<QString>(row, NameColumn, format::CatalogColumnName),
                 static_cast<std::uint32_t>(objectId) & format::ObjectIdPageMask,
                 (static_cast<std::uint32_t>(*flags) & format::ObjectFlagsSystemMask) != 0});
        }
        return tables;
    });
}

std::vector<CatalogTable> readUserTables(const PageFile& file)
{
    std::vector<CatalogTable> tables = readAllTables(file);
    std::erase_if(tables, [](const CatalogTable& table) { return table.isSystem; });
    return tables;
}

} // namespace jet
