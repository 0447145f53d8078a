#include "index_keys.h"

#include "format.h"
#include "platform/jet/jet.h"

#include <array>
#include <bit>
#include <optional>

namespace jet {

namespace {

// General (legacy) sort codes of the letters a..z; upper case shares them.
constexpr std::array<std::uint8_t, 26> letterCodes{
    0x4A, 0x4C, 0x4D, 0x4F, 0x51, 0x53, 0x55, 0x57, 0x59, 0x5B, 0x5C, 0x5E, 0x60,
    0x62, 0x64, 0x66, 0x68, 0x69, 0x6B, 0x6D, 0x6F, 0x71, 0x73, 0x75, 0x76, 0x78};
constexpr std::uint8_t digitZeroCode = 0x36; // digits step by 2
constexpr std::uint8_t digitCodeStep = 2;

// The codes of the other characters whose codes are known, as keys in Access-made files hold
// them: one byte, or two when `second` is not 0 (no code byte is 0). The apostrophe, the hyphen
// and the control characters are left out: they add bytes after the codes, which are not known.
struct OtherCode {
    char16_t character;
    std::uint8_t first;
    std::uint8_t second = 0;
};
constexpr std::array<OtherCode, 34> otherCodes{{
    {u' ', 0x07},        {u'!', 0x09},        {u'"', 0x0A},       {u'#', 0x0C},
    {u'$', 0x0E},        {u'%', 0x10},        {u'&', 0x12},       {u'(', 0x14},
    {u')', 0x16},        {u'*', 0x18},        {u'+', 0x2C},       {u',', 0x1A},
    {u'.', 0x1C},        {u'/', 0x1E},        {u':', 0x20},       {u';', 0x22},
    {u'<', 0x2E},        {u'=', 0x30},        {u'>', 0x32},       {u'?', 0x24},
    {u'@', 0x26},        {u'[', 0x27},        {u'\\', 0x29},      {u']', 0x2A},
    {u'^', 0x2B, 0x02},  {u'_', 0x2B, 0x03},  {u'`', 0x2B, 0x07}, {u'{', 0x2B, 0x09},
    {u'|', 0x2B, 0x0B},  {u'}', 0x2B, 0x0D},  {u'~', 0x2B, 0x0F}, {u'設', 0xDC, 0x09},
    {u'定', 0xAC, 0xF2}, {u'値', 0xA1, 0x49},
}};

std::optional<std::vector<std::uint8_t>> characterCode(char16_t character)
{
    if (character >= u'a' && character <= u'z')
        return std::vector<std::uint8_t>{letterCodes[character - u'a']};
    if (character >= u'A' && character <= u'Z')
        return std::vector<std::uint8_t>{letterCodes[character - u'A']};
    if (character >= u'0' && character <= u'9')
        return std::vector<std::uint8_t>{
            static_cast<std::uint8_t>(digitZeroCode + digitCodeStep * (character - u'0'))};
    for (const OtherCode& other : otherCodes) {
        if (other.character == character)
            return other.second == 0 ? std::vector<std::uint8_t>{other.first}
                                     : std::vector<std::uint8_t>{other.first, other.second};
    }
    return std::nullopt;
}

// The flag, then `size` bytes of `ordered`, most significant first.
std::vector<std::uint8_t> bigEndianKey(std::uint64_t ordered, std::size_t size)
{
    std::vector<std::uint8_t> key{format::IndexKeyAscendingStart};
    // The decrement sits in the condition because i is unsigned and could never drop below zero.
    // For size 2 and the value 0x1234 the shifts are 8 and then 0, which appends 12 and 34.
    for (std::size_t i = size; i-- > 0;)
        key.push_back(static_cast<std::uint8_t>(ordered >> (8 * i)));
    return key;
}

// Integers sort as unsigned numbers once their sign bit is flipped.
template <typename Unsigned, typename Signed> std::vector<std::uint8_t> signedKey(Signed value)
{
    constexpr auto signBit = Unsigned{1} << (8 * sizeof(Unsigned) - 1);
    // As 16-bit values, -32768 becomes 0x0000, -1 becomes 0x7FFF, 0 becomes 0x8000 and 1 becomes
    // 0x8001. The outer cast is needed because 16-bit operands are promoted to int by the
    // operator.
    return bigEndianKey(static_cast<Unsigned>(static_cast<Unsigned>(value) ^ signBit),
                        sizeof(Unsigned));
}

// Floating point: positive numbers flip the sign bit, negative ones every bit.
template <typename Unsigned> std::vector<std::uint8_t> floatingKey(Unsigned bits)
{
    constexpr auto signBit = Unsigned{1} << (8 * sizeof(Unsigned) - 1);
    // Negative numbers grow in their bits as they fall in value, so inverting them all reverses
    // their order and also puts them below the positive ones. In single precision, -2.0 (C0000000)
    // gives 3FFFFFFF, -1.0 (BF800000) gives 407FFFFF and 1.0 (3F800000) gives BF800000. Negative
    // and positive zero get different keys, 7FFFFFFF and 80000000.
    const Unsigned ordered = (bits & signBit) != 0 ? static_cast<Unsigned>(~bits)
                                                   : static_cast<Unsigned>(bits ^ signBit);
    return bigEndianKey(ordered, sizeof(Unsigned));
}

} // namespace

std::vector<std::uint8_t> byteKey(std::uint8_t value)
{
    // The value is unsigned already, so there is no sign bit to flip.
    return bigEndianKey(value, 1);
}

std::vector<std::uint8_t> integerKey(std::int16_t value)
{
    return signedKey<std::uint16_t>(value);
}

std::vector<std::uint8_t> longKey(std::int32_t value)
{
    return signedKey<std::uint32_t>(value);
}

std::vector<std::uint8_t> currencyKey(std::int64_t value)
{
    return signedKey<std::uint64_t>(value);
}

std::vector<std::uint8_t> singleKey(float value)
{
    // The key is made from the stored bit pattern; a numeric conversion would lose the fraction.
    return floatingKey(std::bit_cast<std::uint32_t>(value));
}

std::vector<std::uint8_t> doubleKey(double value)
{
    return floatingKey(std::bit_cast<std::uint64_t>(value));
}

bool hasGeneralLegacyKey(const QString& text)
{
    // Empty text passes, and its key is just the flag and the two closing bytes.
    for (const QChar character : text) {
        if (!characterCode(character.unicode()))
            return false;
    }
    return true;
}

std::vector<std::uint8_t> generalLegacyTextKey(const QString& text)
{
    // For example, "aB1" gives the flag, 4A, 4C, 38 and the two closing bytes, the same as "Ab1".
    std::vector<std::uint8_t> key{format::IndexKeyAscendingStart};
    for (const QChar character : text) {
        const auto code = characterCode(character.unicode());
        if (!code)
            throw Error("no General sort key is known for the character '"
                        + QString(character).toStdString() + "' in \"" + text.toStdString() + "\"");
        key.insert(key.end(), code->begin(), code->end());
    }
    key.push_back(format::TextKeyEnd);
    key.push_back(format::TextKeyExtraEnd);
    return key;
}

} // namespace jet
