#pragma once

// The checks of the Wine tests, which have no Qt Test: each failure is printed where it is, and
// the program's exit status says whether any failed.

#include <cstdio>

namespace tandrel::unit_check {

inline int& failures()
{
    static int count = 0;
    return count;
}

inline bool check(bool passed, const char* what, const char* file, int line)
{
    if (!passed) {
        ++failures();
        std::fprintf(stderr, "%s:%d: failed: %s\n", file, line, what);
    }
    return passed;
}

// What main returns.
inline int result(const char* name)
{
    std::printf("%s: %s\n", name, failures() == 0 ? "passed" : "FAILED");
    return failures() == 0 ? 0 : 1;
}

} // namespace tandrel::unit_check

#define UNIT_CHECK(condition)                                                                      \
    ::tandrel::unit_check::check((condition), #condition, __FILE__, __LINE__)
