#pragma once

// The parameters that `get` and `set` name on their command lines: a number of the catalogue
// ("7", "922"), whose link range the catalogue gives, and for `set` a value after "=".

#include "model/value_table.h"
#include "parameter_description/parameter_description.h"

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

// "7=01F4 922=0001" as parameters with values, each once. A value that is not four upper-case
// hexadecimal digits (value_rules.h) is read as a number, as valueOfNumber() reads it with
// `description` or without one ("4=60.00" in steps of 0.01 Hz is 1770). Throws UsageError also
// for a value that is neither.
std::vector<NamedParameter> parametersToSet(const QStringList& arguments,
                                            const ParameterDescription* description);

// The cells of `parameters`, each holding its value (empty for `get`).
std::unique_ptr<ValueTable> cellsOf(const std::vector<NamedParameter>& parameters);

} // namespace tandrel::cli
