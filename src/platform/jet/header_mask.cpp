/*
 * Derives an RC4 keystream from a fixed key, first shuffling a 256-entry table under the key and
 * then drawing bytes from it, and XORs the result over one region of a page in place.
 */
#include "header_mask.h"

#include "format.h"

#include <array>
#include <numeric>
#include <utility>

namespace jet {

namespace {

// RC4 keystream of `length` bytes for `key`. Computed rather than stored so the mask has one
// source.
template <std::size_t length, std::size_t keyLength>
std::array<std::uint8_t, length> rc4Keystream(const std::array<std::uint8_t, keyLength>& key)
{
    std::array<std::uint8_t, 256> state{};
    std::iota(state.begin(), state.end(), std::uint8_t{0});
    std::uint8_t j = 0;
    for (std::size_t i = 0; i < state.size(); ++i) {
        // The casts keep the sums modulo 256, so j is a valid index into the table, and i %
        // keyLength repeats a shorter key.
        j = static_cast<std::uint8_t>(j + state[i] + key[i % keyLength]);
        std::swap(state[i], state[j]);
    }
    std::array<std::uint8_t, length> stream{};
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    for (auto& out : stream) {
        a = static_cast<std::uint8_t>(a + 1);
        b = static_cast<std::uint8_t>(b + state[a]);
        std::swap(state[a], state[b]);
        out = state[static_cast<std::uint8_t>(state[a] + state[b])];
    }
    return stream;
}

} // namespace

void toggleHeaderMask(MutableBytes headerPage)
{
    // Computed on the first call and kept, as it depends on constants alone.
    static const auto keystream = rc4Keystream<format::MaskedLength>(format::HeaderMaskKey);
    // Checked before the first XOR, so a rejected page is not left half masked.
    requireRange(headerPage.size(), format::OffsetMaskedStart, format::MaskedLength);
    for (std::size_t i = 0; i < format::MaskedLength; ++i)
        headerPage[format::OffsetMaskedStart + i] ^= keystream[i];
}

} // namespace jet
