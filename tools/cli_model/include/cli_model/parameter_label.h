#pragma once

#include <QString>

namespace tandrel {

// "Pr.7 (link range 0, <catalogue name>)", or without the name when the catalogue lists none.
QString parameterLabel(int number, int linkRange);

} // namespace tandrel
