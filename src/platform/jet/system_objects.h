#pragma once

// The rows the Jet engine writes into a new database's catalog (MSysObjects) and permission table
// (MSysACEs): the three containers, the database object MSysDb, the Jet tables themselves, and for
// each user table its catalog row and access entries. Owners and SIDs are the set that belongs to
// the header's creation date (format::CreationDateBytes).

#include "row_packer.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace jet {

struct CatalogObject {
    std::int32_t id = 0;
    std::int32_t parentId = 0;
    QString name;
    std::int16_t type = 0;
    std::uint32_t flags = 0;
    Bytes owner;
    DateTime created{};
};

struct AccessEntry {
    std::int32_t objectId = 0;
    Bytes sid;
    std::int32_t accessMask = 0;
    bool inheritable = false;
};

// The containers, MSysDb and the Jet tables whose TDEFs lie on `systemTablePages` (MSysObjects,
// MSysACEs, MSysQueries, MSysRelationships, in that order; fewer tables give fewer rows).
std::vector<CatalogObject> jetCatalogObjects(const std::vector<std::uint32_t>& systemTablePages,
                                             DateTime created);
CatalogObject userTableObject(std::uint32_t tdefPage, const QString& name, DateTime created);

// The access entries of the objects jetCatalogObjects() lists, and those of a new user table.
std::vector<AccessEntry> jetAccessEntries(const std::vector<std::uint32_t>& systemTablePages);
std::vector<AccessEntry> userTableAccessEntries(std::uint32_t tdefPage);

// The objects as rows of catalogTableLayout() and accessEntriesTableLayout().
std::vector<Cell> catalogRow(const CatalogObject& object);
std::vector<Cell> accessEntryRow(const AccessEntry& entry);

} // namespace jet
