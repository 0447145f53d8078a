#pragma once

#include "model/value_table.h"

#include <QString>

#include <memory>

namespace tandrel::cli {

// The values a parameter file puts into the value table, read and checked as the window's open
// does. Throws UsageError naming the file when the window would refuse it.
std::unique_ptr<ValueTable> valuesFromFile(const QString& path);

} // namespace tandrel::cli
