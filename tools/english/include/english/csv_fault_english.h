#pragma once

#include "store/csv_records.h"

#include <QString>

// The command-line tools' words for what is wrong with a parameter set's csv text.

namespace tandrel::english {

// "set.csv, line 5: ﾘﾝｸﾊﾟﾗﾒｰﾀ is "x", not a number".
QString csvFaultText(const QString& path, const CsvFault& fault);

} // namespace tandrel::english
