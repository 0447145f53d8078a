#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

// Replacing a file with a complete new one: the new content is written beside the file and
// renamed over it, so a failure at any step, or a signal that ends the program, leaves the old
// file as it was and nothing beside it. Only a failure to sync the folder after the rename is
// reported with the new file in place.

namespace tandrel {

// Why a file cannot be written or replaced; each front end words it.
enum class FileFault {
    SymbolicLink,       // the name is a symbolic link's, which is never followed
    Folder,             // the name is a folder's
    NotRegularFile,     // a FIFO, a device or a socket, which a save never replaces
    NoSpace,            // ENOSPC
    NotPermitted,       // EACCES, EPERM, or a file without any write permission
    ReadOnlyFileSystem, // EROFS
    NameTooLong,        // ENAMETOOLONG
    SystemError,        // any other error of the system: systemText says which
};

struct FileFailure {
    FileFault fault;
    QString systemText; // the system's own words for the error; empty where there was none
};

// The failure that the system error `error` (an errno value) stands for.
FileFailure fileFailureOf(int error);

// Why `target` cannot be replaced by a new file, or nothing. A symbolic link is refused, dangling
// or not: the file it names may lie anywhere. A name that does not exist yet is no refusal.
std::optional<FileFailure> replacementRefusal(const QString& target);

// Puts `bytes` in the place of `target` (refused as above), keeping an existing file's
// permissions; a new file gets those the umask leaves. Returns why it could not.
std::optional<FileFailure> replaceFile(const QString& target, std::span<const std::uint8_t> bytes);

} // namespace tandrel
