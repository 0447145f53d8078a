#pragma once

// Lays out a whole new database page by page and returns the file's bytes: the header, the global
// usage map, the Jet tables with their rows, and each user table's definition and data pages.
// The page plan is decided here and nowhere else; the pieces come from the page builders.

#include "column_layout.h"
#include "platform/jet/jet.h"
#include "row_packer.h"

#include <cstdint>
#include <vector>

namespace jet {

struct UserTableContent {
    TableLayout layout;
    std::vector<Bytes> rows; // packed by packRow(), in the order they were appended
    DateTime created{};
};

Bytes buildDatabase(const Locale& locale, const std::vector<UserTableContent>& tables);

} // namespace jet
