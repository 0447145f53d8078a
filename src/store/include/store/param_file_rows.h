#pragma once

#include "model/value_table.h"
#include "platform/jet/jet.h"

#include <QString>

#include <vector>

namespace tandrel {

// The rows a save writes for the value table: one per non-empty cell of the catalogue's ranges, in
// the ranges' order and ascending number within each, with the catalogue's description of the
// number (null fields where it lists none) and the station number in every row.
std::vector<jet::Row> paramFileRows(const ValueTable& values, const QString& stationId);

} // namespace tandrel
