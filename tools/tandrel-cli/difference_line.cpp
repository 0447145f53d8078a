#include "difference_line.h"

#include "cli_model/parameter_label.h"

namespace tandrel::cli {

QString differenceLine(const ValueDifference& d)
{
    const QString label = parameterLabel(d.number, d.linkRange);
    if (d.right.isEmpty())
        return QStringLiteral("%1: only in A (%2)").arg(label, d.left);
    if (d.left.isEmpty())
        return QStringLiteral("%1: only in B (%2)").arg(label, d.right);
    return QStringLiteral("%1: A %2, B %3").arg(label, d.left, d.right);
}

} // namespace tandrel::cli
