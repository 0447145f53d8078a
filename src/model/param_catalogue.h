#pragma once

#include <QStringView>

#include <cstdint>
#include <limits>
#include <span>

// The fixed list of the inverter's parameters that the parameter file describes its values with.
// The transfers form their instruction codes by their own rule and do not look here.

namespace tandrel {

struct CatalogueRow {
    std::int16_t number;
    QStringView group;
    QStringView name;
    QStringView readCode;   // two upper-case hexadecimal digits
    QStringView writeCode;  // the read code plus 80 hexadecimal
    std::int16_t linkRange; // also the ParamData column that holds the value
};

// A number range of the catalogue. Every number in it has the range's link range, listed or not.
struct CatalogueRange {
    std::int16_t first;
    std::int16_t last;
    std::int16_t linkRange;  // also the ParamData column
    std::int16_t codeOffset; // read code = number - offset
    // Range 160..251 changes its offset part-way: numbers from laterFrom use laterCodeOffset.
    std::int16_t laterFrom = std::numeric_limits<std::int16_t>::max();
    std::int16_t laterCodeOffset = 0;

    constexpr bool contains(int number) const { return number >= first && number <= last; }
    constexpr int codeOffsetOf(int number) const
    {
        return number >= laterFrom ? laterCodeOffset : codeOffset;
    }
};

// All 141 rows in ascending number order.
std::span<const CatalogueRow> catalogueRows();

// The six ranges in the order in which the parameter file is saved.
std::span<const CatalogueRange> catalogueRanges();

// The row of a parameter number, or nullptr when the catalogue lists none.
const CatalogueRow* findCatalogueRow(int number);

} // namespace tandrel
