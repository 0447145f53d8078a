// Feeds arbitrary bytes to the verification of a whole database. It reports what it finds as
// faults and never throws for a damaged file, so any exception that escapes is a finding too, as
// are crashes, sanitizer reports and hangs.

#include "platform/jet/jet.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    jet::verifyDatabase(std::vector<std::uint8_t>(data, data + size));
    return 0;
}
