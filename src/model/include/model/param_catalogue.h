#pragma once

#include "model/parameter_blocks.h"

#include <QStringView>

#include <cstdint>
#include <span>

// The fixed list of the inverter's parameters that the parameter file describes its values with:
// their numbers, groups and names. Their link ranges and codes come from the parameter blocks,
// as do the transfers' requests.

namespace tandrel {

struct CatalogueRow {
    std::int16_t number;
    QStringView group;
    QStringView name;
};

// The block that the row's number lies in: its link range, which is also the ParamData column
// of its value, and the offset of its codes (readCode(), writeCode()). Every row lies in one.
const ParameterBlock& blockOf(const CatalogueRow& row);

// A number range of the parameter file, worked out from the parameter blocks: every number in it
// has the range's link range, listed or not.
struct CatalogueRange {
    std::int16_t first;
    std::int16_t last;
    std::int16_t linkRange; // also the ParamData column

    constexpr bool contains(int number) const { return number >= first && number <= last; }
};

// All 141 rows in ascending number order.
std::span<const CatalogueRow> catalogueRows();

// The six ranges in the order in which the parameter file is saved.
std::span<const CatalogueRange> catalogueRanges();

// The row of a parameter number, or nullptr when the catalogue lists none.
const CatalogueRow* findCatalogueRow(int number);

} // namespace tandrel
