/*
 * Compares two tables over the whole grid of numbers and link ranges, so a cell filled on one side
 * only is reported too, and the loop order sorts the result.
 */
#include "cli_model/value_differences.h"

namespace tandrel {

std::vector<ValueDifference> valueDifferences(const ValueTable& left, const ValueTable& right)
{
    std::vector<ValueDifference> differences;
    for (int number = 0; number < ValueTable::kNumbers; ++number)
        for (int range = 0; range < ValueTable::kLinkRanges; ++range)
            if (left.at(number, range) != right.at(number, range))
                differences.push_back(
                    {number, range, left.at(number, range), right.at(number, range)});
    return differences;
}

} // namespace tandrel
