#pragma once

// Replacing a file with a complete new one on Windows, as file_replacement.h says: written beside
// the file, flushed to the disk and moved over it, so that a failure at any step leaves the old
// file as it was and nothing beside it. Free of Qt, so that its test runs under Wine where there
// is no Qt for Windows; file_replacement_windows.cpp words the failures as the other systems'.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tandrel::windows_file {

struct Failure {
    enum class Kind {
        Folder,         // the name is a folder's
        SymbolicLink,   // a symbolic link or junction, which is never followed
        NotRegularFile, // a device (NUL, COM1), which a save never replaces
        SystemError,    // `error` says which; a read-only file is ERROR_ACCESS_DENIED
    };
    Kind kind;
    unsigned long error = 0; // GetLastError's code, for SystemError
};

// Why `file` cannot be replaced by a new file, or nothing. A name that does not exist yet is no
// refusal: whether its folder takes it shows when it is written.
std::optional<Failure> replacementRefusal(const std::wstring& file);

// Puts `bytes` in the place of `file`, keeping an existing file's attributes. Returns why it could
// not. A console's stop event during it waits until it is over.
std::optional<Failure> replaceFile(const std::wstring& file, std::span<const std::uint8_t> bytes);

} // namespace tandrel::windows_file
