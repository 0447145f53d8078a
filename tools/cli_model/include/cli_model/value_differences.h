#pragma once

#include "model/value_table.h"

#include <QString>

#include <vector>

namespace tandrel {

// One cell whose texts differ between two value tables; an empty text: the cell has no value on
// that side.
struct ValueDifference {
    int number;
    int linkRange;
    QString left;
    QString right;
};

// Every cell whose texts differ, by number, then link range.
std::vector<ValueDifference> valueDifferences(const ValueTable& left, const ValueTable& right);

} // namespace tandrel
