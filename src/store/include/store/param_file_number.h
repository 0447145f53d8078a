#pragma once

#include "platform/jet/jet.h"

#include <optional>

namespace tandrel {

// The numeric value of a stored field as the open reads it: a number field as it is, a text field
// by the decimal number it holds, blanks around it allowed (" 3", "3.0", "3e0"). Nothing for a
// null, for text that is no number and for values of other types.
std::optional<double> storedNumber(const jet::Value& value);

// `number` as an int when it is a whole number from `lowest` to `highest`.
std::optional<int> wholeNumberWithin(double number, int lowest, int highest);

} // namespace tandrel
