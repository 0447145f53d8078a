// Feeds arbitrary bytes to the Jet reader: open, list the user tables, read each of them.
// Refusing the input with jet::Error is the expected outcome for most inputs; anything else that
// escapes (a crash, a sanitizer report, another exception, a hang) is a finding.

#include "platform/jet/jet.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const auto database =
            jet::Database::fromBytes(std::vector<std::uint8_t>(data, data + size));
        for (const auto& name : database.userTables()) {
            try {
                database.readTable(name);
            } catch (const jet::Error&) {
            }
        }
    } catch (const jet::Error&) {
    }
    return 0;
}
