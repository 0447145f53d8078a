#pragma once

#include "platform/jet/jet.h"

#include <QString>

namespace tandrel {

// The table of a parameter file as CSV: a header line with the eight field names, then one line
// per row in the table's order. Text is always quoted (so an empty text differs from a null,
// which prints as nothing); a field the table lacks prints as a null. Lines end in LF. A character
// of a text that cannot be seen is written escaped (model/shown_text.h: ESC as \x1b), so such a
// text does not import back as it was.
QString paramFileCsv(const jet::Table& table);

} // namespace tandrel
