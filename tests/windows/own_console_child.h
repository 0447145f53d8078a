#pragma once

// Runs this test program again as a child with a console of its own, to which a test can send
// Ctrl+C (Wine gives a child one without a display), and reads the child's arguments.

#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

namespace tandrel::unit_check {

// The exit status where the child could not start or did not end in time.
inline constexpr DWORD kNoExitStatus = DWORD(-1);

// The child's exit status; `arguments` as they go on its command line, quoted where need be.
inline DWORD runInOwnConsole(const std::wstring& arguments, DWORD timeoutMs)
{
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring commandLine = L"\"" + std::wstring(program) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE,
                        nullptr, nullptr, &startup, &process))
        return kNoExitStatus;
    DWORD status = kNoExitStatus;
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &status);
    else
        TerminateProcess(process.hProcess, status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

// This program's arguments, its name first.
inline std::vector<std::wstring> commandArguments()
{
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> found(arguments, arguments + count);
    LocalFree(arguments);
    return found;
}

} // namespace tandrel::unit_check
