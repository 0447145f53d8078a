// Standard error as the progress bar sees it on Windows. Run as it is (CTest gives it a pipe), it
// is no terminal and tells no width. Run as "console N" on a console N columns wide (under Wine:
// a pseudo-terminal of N columns, which Wine makes the console), it is a terminal of N columns
// that takes the escapes once virtual terminal processing is on.

#include "error_terminal.h"
#include "unit_check.h"

#include <windows.h>

#include <cstdlib>
#include <string>

using namespace tandrel;

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "console") {
        UNIT_CHECK(cli::error_terminal::isTerminal());
        UNIT_CHECK(cli::error_terminal::columns() == std::atoi(argv[2]));
        if (cli::error_terminal::takeEscapes()) {
            DWORD mode = 0;
            UNIT_CHECK(GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)
                       && (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING));
        }
        return unit_check::result("tst_error_terminal on a console");
    }
    UNIT_CHECK(!cli::error_terminal::isTerminal());
    UNIT_CHECK(cli::error_terminal::columns() == 0);
    UNIT_CHECK(!cli::error_terminal::takeEscapes());
    return unit_check::result("tst_error_terminal");
}
