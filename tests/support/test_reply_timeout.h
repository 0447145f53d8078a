#pragma once

#include <chrono>

namespace tandrel::testing {

// Short, so that a test that waits for a reply timeout does not sleep through the real one.
inline constexpr std::chrono::milliseconds kTestReplyTimeout{200};

} // namespace tandrel::testing
