/*
 * Builds the label in two steps, so a number missing from the catalogue still gets its link range
 * and closing bracket.
 */
#include "cli_model/parameter_label.h"

#include "model/param_catalogue.h"

namespace tandrel {

QString parameterLabel(int number, int linkRange)
{
    QString label = QStringLiteral("Pr.%1 (link range %2").arg(number).arg(linkRange);
    if (const CatalogueRow* row = findCatalogueRow(number))
        label += QStringLiteral(", ") + row->name.toString();
    return label + QLatin1Char(')');
}

} // namespace tandrel
