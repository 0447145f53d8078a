#pragma once

// The layouts of the four tables the Jet engine creates in every database: MSysObjects (the
// catalog, TDEF on page 2), MSysACEs (permissions), MSysQueries and MSysRelationships, with the
// columns, flags and indexes Jet gives them.

#include "platform/jet/column_layout.h"

namespace jet {

TableLayout catalogTableLayout();
TableLayout accessEntriesTableLayout();
TableLayout queriesTableLayout();
TableLayout relationshipsTableLayout();

// Column numbers the writer fills in.
namespace catalog_column {
inline constexpr std::uint16_t Id = 0;
inline constexpr std::uint16_t ParentId = 1;
inline constexpr std::uint16_t Name = 2;
} // namespace catalog_column
namespace ace_column {
inline constexpr std::uint16_t ObjectId = 0;
} // namespace ace_column

} // namespace jet
