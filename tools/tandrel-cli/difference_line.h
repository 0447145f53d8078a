#pragma once

#include "cli_model/value_differences.h"
#include "parameter_description/parameter_description.h"

#include <QString>

namespace tandrel::cli {

// One difference as `diff` prints it, each value with its number (with `description`, or none):
// "Pr.7 (link range 0, 加速時間): A 01F4 (5.00 s), B 0123 (2.91 s)", or "only in A (01F4, 5.00 s)"
// / "only in B (0123, 2.91 s)" for a cell that one side does not hold.
QString differenceLine(const ValueDifference& difference, const ParameterDescription* description);

} // namespace tandrel::cli
