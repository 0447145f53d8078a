/*
 * Words one difference between two sides. An empty value marks the side that does not hold the
 * parameter, so that case is settled first, and just the cells held by both get the "A ..., B ..."
 * form.
 */
#include "difference_line.h"

#include "cli_model/parameter_label.h"
#include "parameter_description/value_number.h"

namespace tandrel::cli {

namespace {

// "01F4, 5.00 s": the value and its number inside the parentheses of a one-sided cell.
QString alone(const ParameterDescription* description, const ValueDifference& d,
              const QString& value)
{
    const QString number = valueNumber(description, d.number, d.linkRange, value);
    // Without a number the value stands alone, so the cell reads "(01F4)" and not "(01F4, )".
    return number.isEmpty() ? value : QStringLiteral("%1, %2").arg(value, number);
}

} // namespace

QString differenceLine(const ValueDifference& d, const ParameterDescription* description)
{
    const QString label = parameterLabel(d.number, d.linkRange);
    if (d.right.isEmpty())
        return QStringLiteral("%1: only in A (%2)").arg(label, alone(description, d, d.left));
    if (d.left.isEmpty())
        return QStringLiteral("%1: only in B (%2)").arg(label, alone(description, d, d.right));
    // One arg() call fills all three places, so a percent sign in a label or unit cannot shift the
    // later ones.
    return QStringLiteral("%1: A %2, B %3")
        .arg(label, valueWithNumber(description, d.number, d.linkRange, d.left),
             valueWithNumber(description, d.number, d.linkRange, d.right));
}

} // namespace tandrel::cli
