/*
 * Describes the four system tables as lists of column specs and index specs and hands them to
 * layoutTable, which makes the layouts that rows are packed against. Small helpers fill in the
 * flags, length and sort order that columns of one kind share. A column's place in its list is
 * also its number, so reordering a list changes what the indexes refer to and which cell of a
 * packed row belongs to which column.
 */
#include "system_tables.h"

namespace jet {

namespace {

using format::ColumnType;

constexpr std::uint8_t fixedFlags =
    format::ColumnFlagFixedLength | format::ColumnFlagUpdatable | format::ColumnFlagSystem;
constexpr std::uint8_t variableFlags = format::ColumnFlagUpdatable | format::ColumnFlagSystem;
// Used for the two columns that hold SIDs, Owner and SID; other binary columns keep the plain
// variable flags.
constexpr std::uint8_t sidFlags = variableFlags | format::ColumnFlagSystemBinary;
constexpr std::uint16_t maxBinaryLength = 510;
// Lengths are in bytes, and a text character is counted as two.
constexpr std::uint16_t maxTextLength = 2 * format::MaxTextCharacters;

// The spec gives length 0, leaving the type as the only statement of the column's size.
ColumnSpec fixedColumn(const char* name, ColumnType type)
{
    return {name, type, 0, fixedFlags, format::SortOrderGeneral};
}

ColumnSpec variableColumn(const char* name, ColumnType type, std::uint8_t flags = variableFlags)
{
    // Only text and binary columns get a maximum length; Memo and Ole columns carry 0.
    const std::uint16_t length = type == ColumnType::Text     ? maxTextLength
                                 : type == ColumnType::Binary ? maxBinaryLength
                                                              : 0;
    return {name, type, length, flags, format::SortOrderGeneral};
}

// Column numbers the indexes name.
namespace catalog_column {
// Zero-based positions in the list of catalogTableLayout: Name is the third column, hence 2. They
// must change along with that list.
inline constexpr std::uint16_t Id = 0;
inline constexpr std::uint16_t ParentId = 1;
inline constexpr std::uint16_t Name = 2;
} // namespace catalog_column
namespace ace_column {
inline constexpr std::uint16_t ObjectId = 0;
} // namespace ace_column

constexpr std::uint8_t uniqueIndex = format::IndexFlagUnique | format::IndexFlagAccess;
constexpr std::uint8_t requiredIndex = format::IndexFlagRequired | format::IndexFlagAccess;
constexpr std::uint8_t ignoreNullsIndex = format::IndexFlagIgnoreNulls | format::IndexFlagAccess;

} // namespace

// catalogRow fills the first eight columns by position and leaves the other nine NULL, so the
// order here and there must agree. The unique index over ParentId and Name means that two objects
// may share a name only under different parents, while Id alone is the primary key.
TableLayout catalogTableLayout()
{
    return layoutTable(
        "MSysObjects", format::TableTypeSystem,
        {fixedColumn("Id", ColumnType::Long), fixedColumn("ParentId", ColumnType::Long),
         variableColumn("Name", ColumnType::Text), fixedColumn("Type", ColumnType::Integer),
         fixedColumn("DateCreate", ColumnType::DateTime),
         fixedColumn("DateUpdate", ColumnType::DateTime),
         variableColumn("Owner", ColumnType::Binary, sidFlags),
         fixedColumn("Flags", ColumnType::Long), variableColumn("Database", ColumnType::Memo),
         variableColumn("Connect", ColumnType::Memo),
         variableColumn("ForeignName", ColumnType::Text),
         variableColumn("RmtInfoShort", ColumnType::Binary),
         variableColumn("RmtInfoLong", ColumnType::Ole), variableColumn("Lv", ColumnType::Ole),
         variableColumn("LvProp", ColumnType::Ole), variableColumn("LvModule", ColumnType::Ole),
         variableColumn("LvExtra", ColumnType::Ole)},
        {{"ParentIdName", {catalog_column::ParentId, catalog_column::Name}, uniqueIndex, 0},
         {"Id", {catalog_column::Id}, uniqueIndex, format::LogicalIndexPrimaryKey}});
}

// The index on ObjectId is required but not unique, because one object has several entries: a new
// user table gets three, one for each SID.
TableLayout accessEntriesTableLayout()
{
    return layoutTable("MSysACEs", format::TableTypeSystem,
                       {fixedColumn("ObjectId", ColumnType::Long),
                        variableColumn("SID", ColumnType::Binary, sidFlags),
                        fixedColumn("ACM", ColumnType::Long),
                        fixedColumn("FInheritable", ColumnType::Boolean)},
                       {{"ObjectId", {ace_column::ObjectId}, requiredIndex, 0}});
}

// The primary key spans columns 0, 1 and 2, which are ObjectId, Attribute and Order, although the
// index name mentions only the first two.
TableLayout queriesTableLayout()
{
    return layoutTable(
        "MSysQueries", format::TableTypeSystem,
        {fixedColumn("ObjectId", ColumnType::Long), fixedColumn("Attribute", ColumnType::Byte),
         variableColumn("Order", ColumnType::Binary), variableColumn("Name1", ColumnType::Text),
         variableColumn("Name2", ColumnType::Text), variableColumn("Expression", ColumnType::Memo),
         fixedColumn("Flag", ColumnType::Integer), fixedColumn("LvExtra", ColumnType::Long)},
        {{"ObjectIdAttribute", {0, 1, 2}, uniqueIndex, format::LogicalIndexPrimaryKey}});
}

// Columns 0, 4 and 6 are szRelationship, szObject and szReferencedObject, each with an index of
// its own. None is unique, so several rows may carry the same relationship or table name.
TableLayout relationshipsTableLayout()
{
    return layoutTable(
        "MSysRelationships", format::TableTypeSystem,
        {variableColumn("szRelationship", ColumnType::Text), fixedColumn("grbit", ColumnType::Long),
         fixedColumn("ccolumn", ColumnType::Long), fixedColumn("icolumn", ColumnType::Long),
         variableColumn("szObject", ColumnType::Text), variableColumn("szColumn", ColumnType::Text),
         variableColumn("szReferencedObject", ColumnType::Text),
         variableColumn("szReferencedColumn", ColumnType::Text)},
        {{"szRelationship", {0}, ignoreNullsIndex, 0},
         {"szObject", {4}, ignoreNullsIndex, 0},
         {"szReferencedObject", {6}, ignoreNullsIndex, 0}});
}

} // namespace jet
