#pragma once

// The header page keeps a fixed region XORed with an RC4 keystream (format::HeaderMaskKey). XOR is
// its own inverse, so the same call masks a page being written and unmasks a page being read.

#include "byte_codec.h"

namespace jet {

// Toggles the mask over format::OffsetMaskedStart .. + format::MaskedLength of a whole header page.
void toggleHeaderMask(MutableBytes headerPage);

} // namespace jet
