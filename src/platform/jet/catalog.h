#pragma once

// The catalog: MSysObjects, whose definition is always on page 2. The tables are taken from it;
// queries and linked tables are left out, and the reader also leaves out the system tables.

#include "page_file.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace jet {

struct CatalogTable {
    QString name;
    std::uint32_t definitionPage = 0;
    bool isSystem = false;
};

std::vector<CatalogTable> readUserTables(const PageFile& file);
// System tables included.
std::vector<CatalogTable> readAllTables(const PageFile& file);

} // namespace jet
