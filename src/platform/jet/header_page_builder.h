#pragma once

// Builds the header page (page 0) of a new Jet 4.0 database: the engine name and version, the
// code page and sort order of the locale, the creation date with the empty password stored as its
// mask, the constant fields every Access-made file carries, and finally the RC4 mask over the
// protected region.

#include "platform/jet/jet.h"

#include <cstdint>
#include <vector>

namespace jet {

// The creation date written into the header (days since 1899-12-30); it belongs with the owner
// SIDs of the catalog, see format::CreationDateBytes.
double headerCreationDate();

std::vector<std::uint8_t> buildHeaderPage(const Locale& locale);

} // namespace jet
