#pragma once

// build/tandrel-file run as a child process.

#include "support/program_run.h"

namespace tandrel::testing {

using Run = ProgramRun;

inline Run runTool(const QStringList& arguments)
{
    return runBuiltProgram(QStringLiteral("tandrel-file"), arguments);
}

} // namespace tandrel::testing
