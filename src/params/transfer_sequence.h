#pragma once

#include "model/parameter_blocks.h"

#include <QString>

#include <cstdint>

// The walk that the continuous read and the continuous write share: the parameter blocks in
// order, each preceded by the selection of its link range when the block before it lay in
// another, and the places where they look at the stop request.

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
