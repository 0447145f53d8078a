/*
 * Carries out the store's replacement calls on Windows by passing them to windows_file and
 * translating the outcome into the FileFailure that other systems report too. A path goes in
 * through systemName(); a failure comes back through failureOf(), which asks for the system's text
 * only when no more specific kind applies.
 */
#include "store/file_replacement.h"

#include "windows_file_replacement.h"

#include <QDir>

#include <windows.h>

// Replacing a file on Windows: the steps are windows_file_replacement.cpp's, their failures worded
// as the other systems' (file_replacement.cpp), the system's text from FormatMessageW.

namespace tandrel {

namespace {

QString systemText(DWORD error)
{
    wchar_t* buffer = nullptr;
    // The system allocates the buffer and stores its address through the cast argument, hence the
    // LocalFree after the copy. Inserts are ignored because no arguments are passed for them. On
    // failure the length is 0 and the text comes out empty.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    // System messages end in a line break, which trimmed() removes.
    const QString text = QString::fromWCharArray(buffer, qsizetype(length)).trimmed();
    LocalFree(buffer);
    return text;
}

FileFailure failureOfSystemError(DWORD error)
{
    const QString text = systemText(error);
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return {FileFault::NoSpace, text};
    case ERROR_ACCESS_DENIED: return {FileFault::NotPermitted, text};
    case ERROR_WRITE_PROTECT: return {FileFault::ReadOnlyFileSystem, text};
    case ERROR_FILENAME_EXCED_RANGE: return {FileFault::NameTooLong, text};
    default: return {FileFault::SystemError, text};
    }
}

std::optional<FileFailure> failureOf(const std::optional<windows_file::Failure>& failure)
{
    if (!failure)
        return std::nullopt;
    switch (failure->kind) {
    case windows_file::Failure::Kind::Folder: return FileFailure{FileFault::Folder, {}};
    case windows_file::Failure::Kind::SymbolicLink: return FileFailure{FileFault::SymbolicLink, {}};
    case windows_file::Failure::Kind::NotRegularFile:
        return FileFailure{FileFault::NotRegularFile, {}};
    // Goes on to the lookup by error code below; the kinds above return without a system text.
    case windows_file::Failure::Kind::SystemError: break;
    }
    return failureOfSystemError(failure->error);
}

std::wstring systemName(const QString& file)
{
    return QDir::toNativeSeparators(file).toStdWString();
}

} // namespace

std::optional<FileFailure> replacementRefusal(const QString& target)
{
    return failureOf(windows_file::replacementRefusal(systemName(target)));
}

std::optional<FileFailure> replaceFile(const QString& target, std::span<const std::uint8_t> bytes)
{
    return failureOf(windows_file::replaceFile(systemName(target), bytes));
}

} // namespace tandrel
