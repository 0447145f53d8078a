#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The walk that the continuous read and the continuous write share: which link ranges they select,
// which parameter numbers they ask for under each, with which instruction codes, and where they
// look at the stop request. Both transfers follow this one table; neither consults the catalogue.

namespace tandrel {

// Where a transfer looks at StopRequested inside a block of parameter numbers.
enum class StopTest {
    BeforeEachNumber,      // before each number, before anything else about it is decided
    WriteBeforeRequestOnly // the read asks untested; the write tests once it has a value to send
};

struct TransferStep {
    enum class Kind { RangeSelection, Parameters };

    Kind kind;
    std::int16_t linkRange; // the range selected, or the ParamData column of the block's values
    std::int16_t first = 0; // the block's numbers, rising one by one
    std::int16_t last = -1;
    std::int16_t codeOffset = 0; // read code = number - codeOffset
    StopTest stopTest = StopTest::BeforeEachNumber;
};

namespace transfer_step {

constexpr TransferStep selectRange(std::int16_t linkRange)
{
    return {TransferStep::Kind::RangeSelection, linkRange};
}

constexpr TransferStep block(std::int16_t linkRange, std::int16_t first, std::int16_t last,
                             std::int16_t codeOffset,
                             StopTest stopTest = StopTest::BeforeEachNumber)
{
    return {TransferStep::Kind::Parameters, linkRange, first, last, codeOffset, stopTest};
}

} // namespace transfer_step

// Range 1 is selected twice: its two blocks lie apart, with ranges 2 and 3 between them.
inline constexpr std::array<TransferStep, 15> kTransferSequence{{
    transfer_step::selectRange(0),
    transfer_step::block(0, 0, 96, 0),
    transfer_step::selectRange(1),
    transfer_step::block(1, 117, 156, 100),
    transfer_step::selectRange(2),
    transfer_step::block(2, 160, 160, 160, StopTest::WriteBeforeRequestOnly),
    transfer_step::block(2, 171, 192, 160),
    transfer_step::block(2, 232, 251, 192),
    transfer_step::selectRange(3),
    transfer_step::block(3, 338, 342, 300),
    transfer_step::selectRange(1),
    transfer_step::block(1, 900, 905, 808),
    transfer_step::selectRange(9),
    transfer_step::block(9, 922, 923, 900),
    transfer_step::block(9, 990, 991, 900),
}};

// "FF00" to "FF09": the instruction code FF with the range code in two digits.
QString rangeSelectionText(int linkRange);
// number - codeOffset as two upper-case hexadecimal digits.
QString readCode(int number, int codeOffset);
// The read code plus 80 hexadecimal, written the same way.
QString writeCode(int number, int codeOffset);

} // namespace tandrel
