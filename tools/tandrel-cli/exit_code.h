#pragma once

// The exit status of tandrel-cli, as its help describes it.

namespace tandrel::cli {

enum ExitCode : int {
    kDone = 0,        // done, and nothing differs
    kDifferent = 1,   // differences found, or stations failed
    kUsage = 2,       // wrong usage: options, arguments, an input file that cannot be used
    kLineFailure = 3, // the port cannot be used, or the line failed during an exchange
};

} // namespace tandrel::cli
