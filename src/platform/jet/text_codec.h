#pragma once

// Text as Jet 4.0 stores it: UCS-2 little-endian, or, when a value starts with FF FE, the Jet 4
// Unicode compression, in which single bytes stand for U+0001..U+00FF and a zero byte switches
// between one-byte and two-byte characters.

#include "byte_codec.h"

#include <QString>

namespace jet {

bool isCompressedText(ConstBytes bytes);
// Decodes a stored text value of either form. An odd byte left at the end is dropped.
QString decodeText(ConstBytes bytes);

} // namespace jet
