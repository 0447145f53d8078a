#pragma once

// Helpers that give reader errors their context: where in the file a failure happened and what was
// expected there. Low layers throw with what they know (an offset); callers that know the page or
// the table wrap the call and prefix it, so a message reads from the outside in.

#include "platform/jet/jet.h"

#include <cstdint>
#include <string>
#include <utility>

namespace jet {

inline std::string hex(std::uint64_t value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (text.size() % 2 != 0)
        text.insert(text.begin(), '0');
    return "0x" + text;
}

// Bytes as they lie in the file, e.g. "00 01 00 00".
template <typename ByteRange> std::string hexBytes(const ByteRange& bytes)
{
    std::string text;
    for (const auto byte : bytes) {
        if (!text.empty())
            text += ' ';
        text += hex(byte).substr(2);
    }
    return text;
}

inline std::string pageLocation(std::uint32_t page)
{
    return "page " + std::to_string(page);
}

inline std::string rowLocation(std::uint32_t page, std::size_t row)
{
    return pageLocation(page) + " row " + std::to_string(row);
}

// Runs `work`; a jet::Error it throws is rethrown with "where: " in front.
template <typename Work> decltype(auto) withContext(const std::string& where, Work&& work)
{
    try {
        return std::forward<Work>(work)();
    } catch (const Error& error) {
        throw Error(where + ": " + error.what());
    }
}

} // namespace jet
