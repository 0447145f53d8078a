// The console's stop events: the first asks for a stop and the program goes on (to finish the
// exchange in flight), a second ends it with 128 + the signal's number, but only once no file is
// being put in place. Each case runs in a child of this program with a console of its own, to
// which Ctrl+C is sent (Wine cannot send Ctrl+Break, nor close a console).

#include "own_console_child.h"
#include "stop_signals.h"
#include "unit_check.h"

#include <windows.h>

#include <csignal>
#include <string>
#include <vector>

using namespace tandrel;

namespace {

constexpr DWORD kChildTimeoutMs = 20000;
constexpr int kWaitSteps = 250;
constexpr DWORD kWaitStepMs = 20;

bool waitForStopRequest()
{
    for (int step = 0; step < kWaitSteps && cli::stopSignal() == 0; ++step)
        Sleep(kWaitStepMs);
    return cli::stopSignal() != 0;
}

// Child: one Ctrl+C, after which the program is still running; exits with its stop code.
int oneEvent()
{
    cli::catchStopSignals();
    if (cli::stopSignal() != 0 || !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0)
        || !waitForStopRequest())
        return 1;
    Sleep(200);
    return cli::stoppedExitCode();
}

// Child: two events while a file is being put in place; the second ends the program only when the
// hold is over, so the marker is written first and the line after the hold never runs.
int twoEventsWhileHeld(const std::wstring& marker)
{
    cli::catchStopSignals();
    {
        const cli::StopSignalsHeld held;
        if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) || !waitForStopRequest()
            || !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
            return 1;
        Sleep(500);
        CloseHandle(CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    }
    Sleep(5000);
    return 0;
}

} // namespace

int main()
{
    const std::vector<std::wstring> arguments = unit_check::commandArguments();
    if (arguments.size() == 2 && arguments[1] == L"ctrl-c")
        return oneEvent();
    if (arguments.size() == 3 && arguments[1] == L"held")
        return twoEventsWhileHeld(arguments[2]);

    UNIT_CHECK(unit_check::runInOwnConsole(L"ctrl-c", kChildTimeoutMs) == 128 + SIGINT);

    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring marker =
        std::wstring(temp) + L"tandrel-stop-" + std::to_wstring(GetCurrentProcessId());
    DeleteFileW(marker.c_str());
    UNIT_CHECK(unit_check::runInOwnConsole(L"held \"" + marker + L"\"", kChildTimeoutMs)
               == 128 + SIGINT);
    UNIT_CHECK(GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES);
    DeleteFileW(marker.c_str());
    return unit_check::result("tst_stop_requests");
}
