#pragma once

// The catalog: MSysObjects, whose definition is always on page 2. Only the user tables are taken
// from it; system tables, queries and linked tables are left out.

#include "platform/jet/page_file.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace jet {

struct CatalogTable {
    QString name;
    std::uint32_t definitionPage = 0;
};

std::vector<CatalogTable> readUserTables(const PageFile& file);

} // namespace jet
