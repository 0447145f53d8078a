#pragma once

#include "model/parameter_blocks.h"

#include <QString>

#include <cstdint>

// What the continuous read and the continuous write share as they walk the parameter blocks
// (transfer_plan.h): where they look at the stop request, and the request that selects a block's
// link range.

namespace tandrel {

// Where a transfer looks at the stop request inside a block of parameter numbers.
enum class StopTest {
    BeforeEachNumber,      // before each number, before anything else about it is decided
    WriteBeforeRequestOnly // the read asks untested; the write tests once it has a value to send
};

// Parameter 160, alone in its block, is the one number whose stop test comes late.
inline constexpr std::int16_t kLateStopTestNumber = 160;

constexpr StopTest stopTestOf(const ParameterBlock& block)
{
    return block.first == kLateStopTestNumber ? StopTest::WriteBeforeRequestOnly
                                              : StopTest::BeforeEachNumber;
}

// "FF00" to "FF09": the instruction code FF with the range code in two digits.
QString rangeSelectionText(int linkRange);

} // namespace tandrel
