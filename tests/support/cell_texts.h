#pragma once

#include "model/value_table.h"

#include <QString>
#include <QStringList>

namespace tandrel::testing {

// Cells written "number/range=text", as tests give and compare them.
inline void fillCells(ValueTable& values, const QStringList& cells)
{
    for (const QString& cell : cells) {
        const QString place = cell.section('=', 0, 0);
        values.set(place.section('/', 0, 0).toInt(), place.section('/', 1, 1).toInt(),
                   cell.section('=', 1));
    }
}

// Every cell that holds a value, so written, in number and range order.
inline QStringList filledCells(const ValueTable& values)
{
    QStringList cells;
    for (int number = 0; number < ValueTable::kNumbers; ++number)
        for (int range = 0; range < ValueTable::kLinkRanges; ++range)
            if (!values.at(number, range).isEmpty())
                cells << QStringLiteral("%1/%2=%3")
                             .arg(number)
                             .arg(range)
                             .arg(values.at(number, range));
    return cells;
}

} // namespace tandrel::testing
