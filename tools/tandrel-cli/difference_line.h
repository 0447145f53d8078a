#pragma once

#include "cli_model/value_differences.h"

#include <QString>

namespace tandrel::cli {

// One difference as `diff` prints it: "Pr.7 (link range 0, 加速時間): A 01F4, B 0123", or
// "only in A (01F4)" / "only in B (0123)" for a cell that one side does not hold.
QString differenceLine(const ValueDifference& difference);

} // namespace tandrel::cli
