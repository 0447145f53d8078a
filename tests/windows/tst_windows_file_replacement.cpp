// Replacing a file on Windows: the new content in place and nothing left beside it, the old
// file's attributes kept, each refusal and failure with the old file as it was, and a Ctrl+C
// during a replacement ends the program only once it is over. (Wine makes no symbolic links, so
// their refusal is for a Windows machine.)

#include "own_console_child.h"
#include "unit_check.h"
#include "windows_file_replacement.h"

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

using namespace tandrel;
using windows_file::Failure;

namespace {

const std::vector<std::uint8_t> kOld{'o', 'l', 'd'};
const std::vector<std::uint8_t> kNew{'n', 'e', 'w', ' ', 'c', 'o', 'n', 't', 'e', 'n', 't'};
// Enough for a Ctrl+C to come while it is written.
constexpr DWORD kLargeSize = 256 << 20;
// The child's exit status when no stop ended it.
constexpr DWORD kSurvived = 3;
constexpr DWORD kChildTimeoutMs = 60000;

// A folder of its own under the temporary folder, removed with what it holds at the end.
class ScratchFolder {
public:
    ScratchFolder()
    {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        m_path =
            std::wstring(temp) + L"tandrel-replacement-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(m_path.c_str(), nullptr);
    }
    ~ScratchFolder()
    {
        for (const std::wstring& name : names()) {
            SetFileAttributesW(file(name).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW(file(name).c_str()))
                RemoveDirectoryW(file(name).c_str());
        }
        RemoveDirectoryW(m_path.c_str());
    }
    const std::wstring& path() const { return m_path; }
    std::wstring file(const std::wstring& name) const { return m_path + L"\\" + name; }
    std::vector<std::wstring> names() const
    {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW entry;
        const HANDLE search = FindFirstFileW(file(L"*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return found;
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..")
                found.push_back(name);
        } while (FindNextFileW(search, &entry));
        FindClose(search);
        return found;
    }

private:
    std::wstring m_path;
};

std::vector<std::uint8_t> contentOf(const std::wstring& file)
{
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return {};
    std::vector<std::uint8_t> bytes(4096);
    DWORD read = 0;
    ReadFile(handle, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(handle);
    bytes.resize(read);
    return bytes;
}

void writeOld(const std::wstring& file)
{
    UNIT_CHECK(!windows_file::replaceFile(file, kOld));
}

bool isSystemError(const std::optional<Failure>& failure, DWORD error)
{
    return failure && failure->kind == Failure::Kind::SystemError && failure->error == error;
}

void newFileIsWrittenAndNothingIsLeftBeside()
{
    ScratchFolder folder;
    const std::wstring file = folder.file(L"new.mdb");
    UNIT_CHECK(!windows_file::replacementRefusal(file));
    UNIT_CHECK(!windows_file::replaceFile(file, kNew));
    UNIT_CHECK(contentOf(file) == kNew);
    UNIT_CHECK(folder.names() == std::vector<std::wstring>{L"new.mdb"});
}

void existingFileIsReplacedKeepingItsAttributes()
{
    ScratchFolder folder;
    const std::wstring file = folder.file(L"set.mdb");
    writeOld(file);
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN);
    UNIT_CHECK(!windows_file::replaceFile(file, kNew));
    UNIT_CHECK(contentOf(file) == kNew);
    UNIT_CHECK(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
    UNIT_CHECK(folder.names() == std::vector<std::wstring>{L"set.mdb"});
}

void refusalsLeaveTheOldFileAsItWas()
{
    ScratchFolder folder;
    const std::wstring inner = folder.file(L"inner");
    CreateDirectoryW(inner.c_str(), nullptr);
    const std::optional<Failure> folderFailure = windows_file::replaceFile(inner, kNew);
    UNIT_CHECK(folderFailure && folderFailure->kind == Failure::Kind::Folder);

    const std::optional<Failure> device = windows_file::replacementRefusal(L"NUL");
    UNIT_CHECK(device && device->kind == Failure::Kind::NotRegularFile);

    const std::wstring readOnly = folder.file(L"read-only.mdb");
    writeOld(readOnly);
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    UNIT_CHECK(isSystemError(windows_file::replaceFile(readOnly, kNew), ERROR_ACCESS_DENIED));
    UNIT_CHECK(contentOf(readOnly) == kOld);
    UNIT_CHECK(folder.names().size() == 2);
}

void failuresLeaveNothingBeside()
{
    ScratchFolder folder;
    // A folder that does not exist: the refusal lets it pass, the write says so.
    const std::wstring missing = folder.file(L"missing\\set.mdb");
    UNIT_CHECK(!windows_file::replacementRefusal(missing));
    UNIT_CHECK(isSystemError(windows_file::replaceFile(missing, kNew), ERROR_PATH_NOT_FOUND));

    // A file that another program holds open without sharing cannot be replaced.
    const std::wstring held = folder.file(L"held.mdb");
    writeOld(held);
    const HANDLE holder =
        CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const std::optional<Failure> failure = windows_file::replaceFile(held, kNew);
    CloseHandle(holder);
    UNIT_CHECK(failure && failure->kind == Failure::Kind::SystemError);
    UNIT_CHECK(contentOf(held) == kOld);
    UNIT_CHECK(folder.names() == std::vector<std::wstring>{L"held.mdb"});
}

// Child: replaces `file` with much content while Ctrl+C is sent as soon as the scratch file is
// there; the system's handler ends the program.
int replaceWhileStopped(const std::wstring& folder, const std::wstring& file)
{
    std::thread stopper([&folder] {
        WIN32_FIND_DATAW entry;
        const std::wstring scratch = folder + L"\\.tandrel-save-*";
        for (int step = 0; step < 5000; ++step) {
            const HANDLE search = FindFirstFileW(scratch.c_str(), &entry);
            if (search != INVALID_HANDLE_VALUE) {
                FindClose(search);
                GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
                return;
            }
            Sleep(1);
        }
    });
    const std::vector<std::uint8_t> large(kLargeSize, 'x');
    windows_file::replaceFile(file, large);
    stopper.join();
    Sleep(5000); // the program ends here, by the system's handler
    return int(kSurvived);
}

void aStopWaitsForTheReplacement()
{
    ScratchFolder folder;
    const std::wstring file = folder.file(L"large.mdb");
    writeOld(file);
    // Ended by the system's handler: STATUS_CONTROL_C_EXIT on Windows, 0 under Wine.
    const DWORD ended = unit_check::runInOwnConsole(
        L"stopped \"" + folder.path() + L"\" \"" + file + L"\"", kChildTimeoutMs);
    UNIT_CHECK(ended != kSurvived && ended != unit_check::kNoExitStatus);
    UNIT_CHECK(folder.names() == std::vector<std::wstring>{L"large.mdb"});
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data);
    UNIT_CHECK(data.nFileSizeLow == kLargeSize && data.nFileSizeHigh == 0);
}

} // namespace

int main()
{
    const std::vector<std::wstring> arguments = unit_check::commandArguments();
    if (arguments.size() == 4 && arguments[1] == L"stopped")
        return replaceWhileStopped(arguments[2], arguments[3]);

    newFileIsWrittenAndNothingIsLeftBeside();
    existingFileIsReplacedKeepingItsAttributes();
    refusalsLeaveTheOldFileAsItWas();
    failuresLeaveNothingBeside();
    aStopWaitsForTheReplacement();
    return unit_check::result("tst_windows_file_replacement");
}
