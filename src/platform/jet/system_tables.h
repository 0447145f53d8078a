#pragma once

// The layouts of the four tables the Jet engine creates in every database: MSysObjects (the
// catalog, TDEF on page 2), MSysACEs (permissions), MSysQueries and MSysRelationships, with the
// columns, flags and indexes Jet gives them.

#include "column_layout.h"

namespace jet {

TableLayout catalogTableLayout();
TableLayout accessEntriesTableLayout();
TableLayout queriesTableLayout();
TableLayout relationshipsTableLayout();

} // namespace jet
