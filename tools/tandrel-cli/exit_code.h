#pragma once

// The exit status of tandrel-cli, as its help describes it.

namespace tandrel::cli {

enum ExitCode : int {
    kDone = 0,        // done, and nothing differs
    kDifferent = 1,   // differences found, stations failed, or the log could not be written
    kUsage = 2,       // wrong usage: options, arguments, an input file that cannot be used
    kLineFailure = 3, // the port cannot be used, or the line failed during an exchange
};

} // namespace tandrel::cli
