/*
 * Supplies the fixed content of a new database's catalog and permission tables as plain structs,
 * and turns those structs into cells that packRow can store. Table objects and their access
 * entries are tied together by an id derived from the table's TDEF page, so both sides must be
 * given the same pages. The lists for the Jet tables rely on position: page i, name i and grant i
 * describe the same table. The row functions depend in turn on the column order in the system
 * table layouts.
 */
#include "system_objects.h"

#include "format.h"
#include "system_tables.h"

namespace jet {

namespace {

template <std::size_t size> Bytes bytes(const std::array<std::uint8_t, size>& sid)
{
    return Bytes(sid.begin(), sid.end());
}

// Indexed by position in systemTablePages, which may therefore hold at most four pages.
const char* const systemTableNames[] = {"MSysObjects", "MSysACEs", "MSysQueries",
                                        "MSysRelationships"};

// A table's object id is the number of its TDEF page, so the catalog, with its TDEF on page 2, has
// id 2.
std::int32_t objectId(std::uint32_t tdefPage)
{
    return static_cast<std::int32_t>(tdefPage);
}

} // namespace

std::vector<CatalogObject> jetCatalogObjects(const std::vector<std::uint32_t>& systemTablePages,
                                             DateTime created)
{
    using namespace format;
    const Bytes engine = bytes(EngineSid);
    // The three containers hang under the top container, MSysDb under the Databases container, and
    // the tables added below under the Tables container.
    std::vector<CatalogObject> objects{
        {TablesContainerId, TopContainerId, "Tables", ObjectTypeContainer, ObjectFlagsSystem,
         engine, created},
        {DatabasesContainerId, TopContainerId, "Databases", ObjectTypeContainer, ObjectFlagsSystem,
         engine, created},
        {RelationshipsContainerId, TopContainerId, "Relationships", ObjectTypeContainer,
         ObjectFlagsSystem, engine, created},
        {DatabaseObjectId, DatabasesContainerId, "MSysDb", ObjectTypeDatabase, ObjectFlagsSystem,
         bytes(AdminSid), created},
    };
    for (std::size_t i = 0; i < systemTablePages.size(); ++i) {
        objects.push_back({objectId(systemTablePages[i]), TablesContainerId, systemTableNames[i],
                           ObjectTypeTable, ObjectFlagsSystem, engine, created});
    }
    return objects;
}

// Differs from a Jet table's entry in its flags, which are 0, and in its owner, which is the admin
// SID and not the engine's.
CatalogObject userTableObject(std::uint32_t tdefPage, const QString& name, DateTime created)
{
    return {objectId(tdefPage),
            format::TablesContainerId,
            name,
            format::ObjectTypeTable,
            0,
            bytes(format::AdminSid),
            created};
}

std::vector<AccessEntry> jetAccessEntries(const std::vector<std::uint32_t>& systemTablePages)
{
    using namespace format;
    const Bytes admin = bytes(AdminSid);
    const Bytes longSid = bytes(GrantSidLong);
    const Bytes a733 = bytes(GrantSidA733);
    const Bytes a736 = bytes(GrantSidA736);
    std::vector<AccessEntry> entries{
        {DatabasesContainerId, admin, AcmDatabasesAdmin, false},
        {RelationshipsContainerId, a736, AcmContainerA736, true},
        {RelationshipsContainerId, admin, AcmRelationshipsAdmin, false},
        {RelationshipsContainerId, longSid, AcmFull, true},
        {RelationshipsContainerId, a733, AcmFull, true},
        {TablesContainerId, a736, AcmContainerA736, true},
        {TablesContainerId, admin, AcmTablesContainer, true},
        {TablesContainerId, longSid, AcmTablesContainer, true},
        {TablesContainerId, a733, AcmTablesContainer, true},
        {DatabaseObjectId, admin, AcmDatabaseAdmin, false},
        {DatabaseObjectId, a733, AcmDatabaseA733, false},
        {DatabaseObjectId, longSid, AcmDatabaseAdmin, false},
    };
    // Per Jet table, in the order MSysObjects, MSysACEs, MSysQueries, MSysRelationships: the
    // masks for the owner SID and the long SID, and whether A7 33 is granted read access
    // (MSysACEs grants it nothing).
    struct TableGrant {
        std::int32_t admin;
        std::int32_t longSid;
        bool a733;
    };
    // Same order and length as systemTableNames; a new Jet table needs a line in both.
    static constexpr TableGrant grants[] = {
        {AcmSystemTableAdmin, AcmCatalogLongSid, true},
        {AcmSystemTableAdmin, AcmCatalogLongSid, false},
        {AcmSystemTableAdmin, AcmSystemTableLongSid, true},
        {AcmRelationshipsTableAdmin, AcmSystemTableLongSid, true},
    };
    // Four pages add 4 * 2 + 3 = 11 entries to the 12 above, 23 in all.
    for (std::size_t i = 0; i < systemTablePages.size(); ++i) {
        const std::int32_t id = objectId(systemTablePages[i]);
        entries.push_back({id, admin, grants[i].admin, false});
        entries.push_back({id, longSid, grants[i].longSid, false});
        if (grants[i].a733)
            entries.push_back({id, a733, AcmSystemTableA733, false});
    }
    return entries;
}

// Gives the three SIDs the same mask, none of them inheritable. The id matches the one
// userTableObject derives from the same page.
std::vector<AccessEntry> userTableAccessEntries(std::uint32_t tdefPage)
{
    using namespace format;
    const std::int32_t id = objectId(tdefPage);
    return {{id, bytes(AdminSid), AcmTablesContainer, false},
            {id, bytes(GrantSidLong), AcmTablesContainer, false},
            {id, bytes(GrantSidA733), AcmTablesContainer, false}};
}

// Cells stand in the column order of catalogTableLayout. The type is widened because Cell has no
// 16-bit alternative, and the flags are cast to the signed form a Long column takes. Creation and
// update date start out equal.
std::vector<Cell> catalogRow(const CatalogObject& object)
{
    // Id, ParentId, Name, Type, DateCreate, DateUpdate, Owner, Flags; the remaining nine columns
    // (remote-table and property data) stay NULL.
    std::vector<Cell> row{
        object.id,      object.parentId, object.name,  std::int32_t{object.type},
        object.created, object.created,  object.owner, static_cast<std::int32_t>(object.flags)};
    // Pads the 8 cells to the layout's 17 columns, since packRow rejects a row whose cell count
    // differs from the column count.
    row.resize(catalogTableLayout().columns.size(), Null{});
    return row;
}

// Follows the column order of accessEntriesTableLayout: ObjectId, SID, ACM, FInheritable. The last
// is a bool cell, which packRow stores as a mask bit alone.
std::vector<Cell> accessEntryRow(const AccessEntry& entry)
{
    return {entry.objectId, entry.sid, entry.accessMask, entry.inheritable};
}

} // namespace jet
