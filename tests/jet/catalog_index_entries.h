#pragma once

// The entries of a catalog (MSysObjects) index, read with the engine's index reader, each with the
// Id, ParentId and Name of the row it points at.

#include "index_definition.h"
#include "index_tree.h"
#include "table_scan.h"

#include <QByteArray>

#include <algorithm>
#include <map>
#include <vector>

namespace jet::test {

struct CatalogObjectKey {
    std::int32_t id = 0;
    std::int32_t parentId = 0;
    QString name;
    RowAddress row;
    QByteArray key; // the index entry's key, row pointer aside
};

// The catalog reduced to Id, ParentId and Name, in that order.
inline TableDefinition catalogKeyColumns(const PageFile& file)
{
    TableDefinition catalog = readTableDefinition(file, format::CatalogTdefPage);
    std::vector<ColumnDefinition> kept;
    for (const char* name : {"Id", "ParentId", "Name"}) {
        const auto found = std::find_if(catalog.columns.begin(), catalog.columns.end(),
                                        [&](const auto& column) { return column.name == name; });
        if (found == catalog.columns.end())
            throw Error(std::string("the catalog has no column ") + name);
        kept.push_back(*found);
    }
    catalog.columns = kept;
    return catalog;
}

inline IndexDefinition catalogIndex(const PageFile& file, const QString& name)
{
    for (const IndexDefinition& index :
         readIndexDefinitions(file, readTableDefinition(file, format::CatalogTdefPage))) {
        if (index.name == name)
            return index;
    }
    throw Error("the catalog has no index " + name.toStdString());
}

// Every catalog row, as the scan finds it.
inline std::vector<CatalogObjectKey> catalogObjects(const PageFile& file)
{
    std::vector<CatalogObjectKey> objects;
    for (const ScannedRow& row : scanRows(file, catalogKeyColumns(file))) {
        objects.push_back({std::get<std::int32_t>(row.values[0]),
                           std::get<std::int32_t>(row.values[1]),
                           std::get<QString>(row.values[2]),
                           row.address,
                           {}});
    }
    return objects;
}

inline std::vector<CatalogObjectKey> catalogIndexEntries(const PageFile& file, const QString& index)
{
    std::map<std::uint32_t, CatalogObjectKey> byAddress;
    for (const CatalogObjectKey& object : catalogObjects(file))
        byAddress[object.row.page << 8 | object.row.row] = object;
    std::vector<CatalogObjectKey> entries;
    for (const IndexPage& leaf : readIndexTree(file, catalogIndex(file, index).rootPage).leaves) {
        for (const IndexPageEntry& entry : leaf.entries) {
            CatalogObjectKey object = byAddress.at(entry.row.page << 8 | entry.row.row);
            object.key = QByteArray(reinterpret_cast<const char*>(entry.key.data()),
                                    qsizetype(entry.key.size()));
            entries.push_back(object);
        }
    }
    return entries;
}

} // namespace jet::test
