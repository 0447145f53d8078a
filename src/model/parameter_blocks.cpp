/*
 * Finds the block of a parameter number and turns the number into its read or write code. Both
 * code functions take the block from the caller, who must pass the one that holds the number.
 */
#include "model/parameter_blocks.h"

#include "model/hex_text.h"

#include <algorithm>

namespace tandrel {

namespace {

// Sets the high bit of a read code to make the code that writes the same parameter.
constexpr int kWriteCodeBit = 0x80;

constexpr bool blocksRiseApart()
{
    for (std::size_t i = 0; i < kParameterBlocks.size(); ++i)
        if (kParameterBlocks[i].first > kParameterBlocks[i].last
            || (i > 0 && kParameterBlocks[i].first <= kParameterBlocks[i - 1].last))
            return false;
    return true;
}
static_assert(blocksRiseApart(), "the blocks rise and share no number");

} // namespace

const ParameterBlock* findParameterBlock(int number)
{
    const auto block =
        std::find_if(kParameterBlocks.begin(), kParameterBlocks.end(),
                     [number](const ParameterBlock& b) { return b.contains(number); });
    return block != kParameterBlocks.end() ? &*block : nullptr;
}

QString readCode(const ParameterBlock& block, int number)
{
    return upperHex(unsigned(number - block.codeOffset), 2);
}

QString writeCode(const ParameterBlock& block, int number)
{
    // The largest read code is 97 (905 - 808), below 80 hexadecimal, so the addition just sets the
    // high bit: 905 reads with 61 and writes with E1.
    return upperHex(unsigned(number - block.codeOffset + kWriteCodeBit), 2);
}

} // namespace tandrel
