#pragma once

#include "parameter_description/parameter_description.h"
#include "platform/jet/jet.h"

#include <QString>

namespace tandrel {

// The table of a parameter file as CSV: a header line with the eight field names and "number",
// then one line per row in the table's order: its eight fields, and the number of its value as
// rowValueNumber() gives it (with `description`, or none). Text is always quoted (so an empty
// text differs from a null, which prints as nothing); a field the table lacks prints as a null,
// so does the number of a row without a value. Lines end in LF. A character of a text that cannot
// be seen is written escaped (model/shown_text.h: ESC as \x1b), so such a text does not import
// back as it was.
QString paramFileCsv(const jet::Table& table, const ParameterDescription* description);

} // namespace tandrel
