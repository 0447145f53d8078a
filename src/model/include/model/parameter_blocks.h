#pragma once

#include <QString>

#include <array>
#include <cstdint>

// The blocks of parameter numbers that the inverter is asked for, each in one link range and with
// one offset of its instruction codes. This one table gives the transfers their walk, the
// catalogue the codes and link range of each of its rows, and the parameter file its ranges
// (param_catalogue.h).

namespace tandrel {

struct ParameterBlock {
    std::int16_t first; // the block's numbers, rising one by one
    std::int16_t last;
    std::int16_t linkRange;  // also the column of the value table that holds the values
    std::int16_t codeOffset; // read code = number - codeOffset

    constexpr bool contains(int number) const { return number >= first && number <= last; }
};

// In the order in which the transfers walk them and the parameter file is saved. Range 1 comes
// twice: its two blocks lie apart, with ranges 2 and 3 between them.
inline constexpr std::array<ParameterBlock, 9> kParameterBlocks{{
    {0, 96, 0, 0},
    {117, 156, 1, 100},
    {160, 160, 2, 160},
    {171, 192, 2, 160},
    {232, 251, 2, 192},
    {338, 342, 3, 300},
    {900, 905, 1, 808},
    {922, 923, 9, 900},
    {990, 991, 9, 900},
}};

// The block that holds `number`, or nullptr; no two blocks share a number.
const ParameterBlock* findParameterBlock(int number);

// number - codeOffset as two upper-case hexadecimal digits.
QString readCode(const ParameterBlock& block, int number);
// The read code plus 80 hexadecimal, written the same way.
QString writeCode(const ParameterBlock& block, int number);

} // namespace tandrel
