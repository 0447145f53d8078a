#pragma once

namespace tandrel {

// show, check, verify: 0 the file can be opened (is sound), 1 it cannot (has faults), 2 wrong
// usage. export, import: 0 done, 2 anything else.
enum ExitCode { kOk = 0, kRefused = 1, kFailed = 2 };

} // namespace tandrel
