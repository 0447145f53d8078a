#include "windows_file_replacement.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>

namespace tandrel::windows_file {

namespace {

// The attributes of the old file that the new one takes over; read-only is refused before.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM
                                  | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

Failure systemError(DWORD error = GetLastError())
{
    return {Failure::Kind::SystemError, error};
}

bool doesNotExist(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Owns a handle from CreateFileW.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~FileHandle() { close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    void reset(HANDLE handle)
    {
        close();
        m_handle = handle;
    }
    bool close()
    {
        const bool closed = !isOpen() || CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE m_handle;
};

// The existing file's attributes, or why it is refused; nothing in `attributes` for a new file.
std::optional<Failure> refusalOf(const std::wstring& file, std::optional<DWORD>& attributes)
{
    // Opened for no access at all, the way that opens folders and links themselves too.
    FileHandle existing(CreateFileW(
        file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!existing.isOpen()) {
        const DWORD error = GetLastError();
        if (doesNotExist(error))
            return std::nullopt;
        return systemError(error);
    }
    if (GetFileType(existing.get()) != FILE_TYPE_DISK)
        return Failure{Failure::Kind::NotRegularFile};
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(existing.get(), &information))
        return systemError();
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Failure{Failure::Kind::Folder};
    if (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Failure{Failure::Kind::SymbolicLink};
    if (information.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return systemError(ERROR_ACCESS_DENIED);
    attributes = information.dwFileAttributes;
    return std::nullopt;
}

// The folder part of `file`, with its separator; empty for a name in the current folder.
std::wstring folderOf(const std::wstring& file)
{
    const std::size_t separator = file.find_last_of(L"\\/:");
    return separator == std::wstring::npos ? std::wstring() : file.substr(0, separator + 1);
}

// A new file beside the one it will replace, removed again unless it has been moved into place.
class ScratchFile {
public:
    explicit ScratchFile(const std::wstring& besideFile) : m_folder(folderOf(besideFile)) {}
    ~ScratchFile()
    {
        m_file.close();
        if (!m_name.empty())
            DeleteFileW(m_name.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // Each step is false with the thread's last error set when it failed.
    bool create()
    {
        std::random_device random;
        for (;;) {
            wchar_t name[32];
            std::swprintf(name, std::size(name), L".tandrel-save-%08x%08x", random(), random());
            m_name = m_folder + name;
            m_file.reset(CreateFileW(m_name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
            if (m_file.isOpen())
                return true;
            if (GetLastError() != ERROR_FILE_EXISTS) {
                m_name.clear();
                return false;
            }
        }
    }
    bool write(std::span<const std::uint8_t> bytes)
    {
        while (!bytes.empty()) {
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
            DWORD written = 0;
            if (!WriteFile(m_file.get(), bytes.data(), chunk, &written, nullptr))
                return false;
            bytes = bytes.subspan(written);
        }
        return true;
    }
    // On the disk before it replaces anything; some file systems tell of a full disk only here.
    bool finish()
    {
        const bool flushed = FlushFileBuffers(m_file.get()) != 0;
        const DWORD flushError = GetLastError();
        const bool closed = m_file.close();
        if (!flushed)
            SetLastError(flushError);
        return flushed && closed;
    }
    bool setAttributes(DWORD attributes)
    {
        return SetFileAttributesW(m_name.c_str(), attributes) != 0;
    }
    bool moveTo(const std::wstring& file)
    {
        if (!MoveFileExW(m_name.c_str(), file.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        m_name.clear();
        return true;
    }

private:
    std::wstring m_folder;
    std::wstring m_name;
    FileHandle m_file;
};

// A console's stop event (Ctrl+C, Ctrl+Break, the console closed) waits while a replacement is
// under way, so that the handler after this one (the system's ends the program) finds the old
// file or the whole new one, and no scratch file beside it.
SRWLOCK g_replacing = SRWLOCK_INIT;

BOOL WINAPI waitForReplacement(DWORD)
{
    AcquireSRWLockShared(&g_replacing);
    ReleaseSRWLockShared(&g_replacing);
    return FALSE;
}

class ReplacementUnderWay {
public:
    ReplacementUnderWay()
    {
        [[maybe_unused]] static const bool registered =
            SetConsoleCtrlHandler(waitForReplacement, TRUE) != 0;
        AcquireSRWLockExclusive(&g_replacing);
    }
    ~ReplacementUnderWay() { ReleaseSRWLockExclusive(&g_replacing); }
    ReplacementUnderWay(const ReplacementUnderWay&) = delete;
    ReplacementUnderWay& operator=(const ReplacementUnderWay&) = delete;
};

} // namespace

std::optional<Failure> replacementRefusal(const std::wstring& file)
{
    std::optional<DWORD> attributes;
    return refusalOf(file, attributes);
}

std::optional<Failure> replaceFile(const std::wstring& file, std::span<const std::uint8_t> bytes)
{
    std::optional<DWORD> attributes;
    if (std::optional<Failure> refusal = refusalOf(file, attributes))
        return refusal;
    const ReplacementUnderWay underWay; // outlives the scratch file
    ScratchFile scratch(file);
    if (!scratch.create() || !scratch.write(bytes) || !scratch.finish()
        || (attributes && (*attributes & kKeptAttributes) != 0
            && !scratch.setAttributes(*attributes & kKeptAttributes))
        || !scratch.moveTo(file))
        return systemError();
    return std::nullopt;
}

} // namespace tandrel::windows_file
