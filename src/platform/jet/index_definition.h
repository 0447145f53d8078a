#pragma once

// The indexes a table definition declares. A real index is the stored tree (its columns, usage
// map and root page); logical indexes name real ones, and several may share one (a primary key and
// a foreign key on the same columns). Each real index is listed once, under the name of the first
// logical index that uses it.

#include "page_file.h"
#include "table_definition.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace jet {

struct IndexColumn {
    std::uint16_t number = 0; // column number, as in ColumnDefinition::number
    bool ascending = true;
};

struct IndexDefinition {
    QString name;
    std::vector<IndexColumn> columns;
    std::uint32_t usageMap = 0; // row pointer
    std::uint32_t rootPage = 0;
    std::uint8_t flags = 0; // format::IndexFlag*

    bool ignoresNulls() const { return (flags & format::IndexFlagIgnoreNulls) != 0; }
    bool isUnique() const { return (flags & format::IndexFlagUnique) != 0; }
};

std::vector<IndexDefinition> readIndexDefinitions(const PageFile& file,
                                                  const TableDefinition& table);

} // namespace jet
