/*
 * Fixed-width reads and writes pass through readUnsigned and writeUnsigned, which check the range
 * before they touch a byte. The signed and floating-point forms only reinterpret the unsigned
 * bits. The append functions grow a vector instead, so they have no range to check, and they lay
 * bytes down in the same order as the writes.
 */
#pragma once

// Little-endian integers and doubles inside byte buffers. Values are assembled with explicit
// shifts, so the result does not depend on the host's byte order or alignment. Every access checks
// its range and throws jet::Error naming the offset; callers that know the page add it to the
// message.

#include "platform/jet/jet.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace jet {

using ConstBytes = std::span<const std::uint8_t>;
using MutableBytes = std::span<std::uint8_t>;

// Throws unless [offset, offset + length) lies inside a buffer of `size` bytes.
inline void requireRange(std::size_t size, std::size_t offset, std::size_t length)
{
    // The offset is tested first so that size - offset cannot wrap, and offset + length is never
    // formed because it could overflow. With size 10 and offset 8, length 4 throws since 4 > 2; an
    // empty range at offset 10 passes.
    if (offset > size || length > size - offset) {
        throw Error("access to " + std::to_string(length) + " bytes at offset "
                    + std::to_string(offset) + " lies outside the " + std::to_string(size)
                    + " bytes available");
    }
}

// The result holds 8 bytes; with a greater length the highest bytes would be shifted out.
inline std::uint64_t readUnsigned(ConstBytes bytes, std::size_t offset, std::size_t length)
{
    requireRange(bytes.size(), offset, length);
    std::uint64_t value = 0;
    // Runs from the last byte, the most significant, to the first: bytes 34 12 give 0x12, then
    // 0x1234. The decrement inside the condition lets the unsigned index stop after 0.
    for (std::size_t i = length; i-- > 0;)
        value = (value << 8) | bytes[offset + i];
    return value;
}

inline std::uint8_t readU8(ConstBytes bytes, std::size_t offset)
{
    return static_cast<std::uint8_t>(readUnsigned(bytes, offset, 1));
}
inline std::uint16_t readU16(ConstBytes bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(readUnsigned(bytes, offset, 2));
}
// Page numbers inside row pointers are 3 bytes wide.
inline std::uint32_t readU24(ConstBytes bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(readUnsigned(bytes, offset, 3));
}
inline std::uint32_t readU32(ConstBytes bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(readUnsigned(bytes, offset, 4));
}
inline std::uint64_t readU64(ConstBytes bytes, std::size_t offset)
{
    return readUnsigned(bytes, offset, 8);
}
inline std::int16_t readI16(ConstBytes bytes, std::size_t offset)
{
    // The cast keeps the bits, so bytes FF FF, read as 65535, become -1.
    return static_cast<std::int16_t>(readU16(bytes, offset));
}
inline std::int32_t readI32(ConstBytes bytes, std::size_t offset)
{
    return static_cast<std::int32_t>(readU32(bytes, offset));
}
inline std::int64_t readI64(ConstBytes bytes, std::size_t offset)
{
    return static_cast<std::int64_t>(readU64(bytes, offset));
}
inline float readF32(ConstBytes bytes, std::size_t offset)
{
    // Takes the four bytes as the float's bit pattern; a static_cast would convert the integer's
    // numeric value instead.
    return std::bit_cast<float>(readU32(bytes, offset));
}
inline double readF64(ConstBytes bytes, std::size_t offset)
{
    return std::bit_cast<double>(readU64(bytes, offset));
}

// Length must not exceed 8, or the shift would reach the width of the value. Higher bits that do
// not fit are dropped silently: 0x1234 with length 1 stores 34. A range error is thrown before the
// first byte changes.
inline void writeUnsigned(MutableBytes bytes, std::size_t offset, std::size_t length,
                          std::uint64_t value)
{
    requireRange(bytes.size(), offset, length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void writeU8(MutableBytes bytes, std::size_t offset, std::uint8_t value)
{
    writeUnsigned(bytes, offset, 1, value);
}
inline void writeU16(MutableBytes bytes, std::size_t offset, std::uint16_t value)
{
    writeUnsigned(bytes, offset, 2, value);
}
inline void writeU32(MutableBytes bytes, std::size_t offset, std::uint32_t value)
{
    writeUnsigned(bytes, offset, 4, value);
}
inline void writeI32(MutableBytes bytes, std::size_t offset, std::int32_t value)
{
    // Negative values go out in two's complement: -2 becomes FE FF FF FF.
    writeUnsigned(bytes, offset, 4, static_cast<std::uint32_t>(value));
}
inline void writeF64(MutableBytes bytes, std::size_t offset, double value)
{
    writeUnsigned(bytes, offset, 8, std::bit_cast<std::uint64_t>(value));
}

// Growing the vector may reallocate it, so spans taken over it earlier must not be used
// afterwards.
inline void appendUnsigned(std::vector<std::uint8_t>& out, std::size_t length, std::uint64_t value)
{
    for (std::size_t i = 0; i < length; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline void appendU8(std::vector<std::uint8_t>& out, std::uint8_t value)
{
    out.push_back(value);
}
inline void appendU16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    appendUnsigned(out, 2, value);
}
inline void appendU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    appendUnsigned(out, 4, value);
}

} // namespace jet
