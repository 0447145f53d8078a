#pragma once

// The parameters that `get` and `set` name on their command lines: a number of the catalogue
// ("7", "922"), whose link range the catalogue gives, and for `set` a value after "=".

#include "model/value_table.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tandrel::cli {

struct NamedParameter {
    int number;
    int linkRange;
    QString value; // for `set`: four upper-case hexadecimal digits
};

// "7 922" as parameters, each once. Throws UsageError for a number the catalogue lists no row
// for, or one named twice.
std::vector<NamedParameter> parametersToGet(const QStringList& arguments);

// "7=01F4 922=0001" as parameters with values, each once. Throws UsageError also for a value that
// is not four upper-case hexadecimal digits (value_rules.h).
std::vector<NamedParameter> parametersToSet(const QStringList& arguments);

// The cells of `parameters`, each holding its value (empty for `get`).
std::unique_ptr<ValueTable> cellsOf(const std::vector<NamedParameter>& parameters);

// The value as a number beside its hex: "01F4" -> "500".
QString valueNumber(const QString& value);

} // namespace tandrel::cli
