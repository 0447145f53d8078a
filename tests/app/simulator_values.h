#pragma once

#include "model/parameter_blocks.h"
#include "model/value_table.h"
#include "support/simulated_inverter.h"

namespace tandrel::testing {

// A different value for every parameter the read asks for, so that a value filed in the wrong
// cell shows; parameter 8 is negative as a 16-bit number.
inline SimulatedInverter::Values distinctValues()
{
    SimulatedInverter::Values values;
    for (const ParameterBlock& block : kParameterBlocks)
        for (int n = block.first; n <= block.last; ++n)
            values[{block.linkRange, n}] = QString::asprintf("%04X", block.linkRange * 0x1000 + n);
    values[{0, 8}] = QStringLiteral("8CA0");
    return values;
}

// Every filled cell of the table, in the simulator's form.
inline SimulatedInverter::Values filledCells(const ValueTable& table)
{
    SimulatedInverter::Values cells;
    for (int n = 0; n < ValueTable::kNumbers; ++n)
        for (int r = 0; r < ValueTable::kLinkRanges; ++r)
            if (!table.at(n, r).isEmpty())
                cells[{r, n}] = table.at(n, r);
    return cells;
}

} // namespace tandrel::testing
