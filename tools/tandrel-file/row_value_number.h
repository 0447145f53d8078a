#pragma once

#include "parameter_description/exported_csv.h"
#include "platform/jet/jet.h"
#include "store/param_file_format.h"

#include <QString>

namespace tandrel {

// The number shown beside a row's value (parameter_description/value_number.h: the receive
// log's number without a description), its parameter and link range read as the open reads them;
// empty for a row without a value.
QString rowValueNumber(const jet::Row& row, const param_file::FieldColumns& column,
                       const ParameterDescription* description);

} // namespace tandrel
