// The console's stop events: the first asks for a stop and the program goes on (to finish the
// exchange in flight), a second ends it with 128 + the signal's number, but only once no file is
// being put in place. Each case runs in a child of this program with a console of its own, to
// which Ctrl+C is sent (Wine cannot send Ctrl+Break, nor close a console).

#include "stop_signals.h"
#include "unit_check.h"

#include <windows.h>

#include <csignal>
#include <fstream>
#include <string>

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
int twoEventsWhileHeld(const std::string& marker)
{
    cli::catchStopSignals();
    {
        const cli::StopSignalsHeld held;
        if (!GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) || !waitForStopRequest()
            || !GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0))
            return 1;
        Sleep(500);
        std::ofstream(marker) << "put in place";
    }
    Sleep(5000);
    return 0;
}

DWORD runChild(const std::string& arguments)
{
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string commandLine = "\"" + std::string(program) + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                        nullptr, nullptr, &startup, &process))
        return DWORD(-1);
    DWORD code = DWORD(-1);
    if (WaitForSingleObject(process.hProcess, kChildTimeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "ctrl-c")
        return oneEvent();
    if (mode == "held" && argc > 2)
        return twoEventsWhileHeld(argv[2]);

    UNIT_CHECK(runChild("ctrl-c") == 128 + SIGINT);

    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string marker =
        std::string(temp) + "tandrel-stop-" + std::to_string(GetCurrentProcessId());
    DeleteFileA(marker.c_str());
    UNIT_CHECK(runChild("held \"" + marker + "\"") == 128 + SIGINT);
    UNIT_CHECK(GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES);
    DeleteFileA(marker.c_str());
    return unit_check::result("tst_stop_requests");
}
