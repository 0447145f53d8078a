#include "store/file_replacement.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

// The steps of a replacement are POSIX here; Windows has its own (file_replacement_windows.cpp).
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tandrel {

#ifndef Q_OS_WIN
namespace {

// As many links in a chain as the system itself follows.
constexpr int kMostLinks = 40;

// The file that a save to `target` replaces: `target`, or the end of its chain of links.
QString linkedFile(const QString& target)
{
    QFileInfo info(target);
    for (int links = 0; links < kMostLinks && info.isSymLink(); ++links)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// Why the file `file` (no link) cannot be replaced; `existing` receives its status when it
// exists.
std::optional<FileFailure> refusalOf(const QString& file, std::optional<struct stat>& existing)
{
    struct stat status {};
    if (::stat(QFile::encodeName(file).constData(), &status) != 0) {
        // A new file: whether its folder takes it shows when it is written.
        if (errno == ENOENT)
            return std::nullopt;
        return fileFailureOf(errno);
    }
    if (S_ISDIR(status.st_mode))
        return FileFailure{FileFault::Folder, {}};
    if (!S_ISREG(status.st_mode))
        return FileFailure{FileFault::NotRegularFile, {}};
    // A file without any write permission is read-only for everyone, the administrator included,
    // although a rename could replace it wherever the folder is writable.
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return fileFailureOf(EACCES);
    if (::access(QFile::encodeName(file).constData(), W_OK) != 0)
        return fileFailureOf(errno);
    existing = status;
    return std::nullopt;
}

// A new file beside the one it will replace, removed again unless it has been renamed into place.
class ScratchFile {
public:
    explicit ScratchFile(const QString& besideFile) : m_folder(QFileInfo(besideFile).absolutePath())
    {
    }
    ~ScratchFile()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // False with errno set when no file could be made.
    bool create()
    {
        for (;;) {
            m_name = QFile::encodeName(
                m_folder
                + QStringLiteral("/.tandrel-save-%1")
                      .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
            m_descriptor =
                ::open(m_name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_descriptor >= 0)
                return true;
            if (errno != EEXIST) {
                m_name.clear();
                return false;
            }
        }
    }

    // Each step is false with errno set when it failed.
    bool write(std::span<const std::uint8_t> bytes)
    {
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR)
                continue;
            if (written < 0)
                return false;
            bytes = bytes.subspan(std::size_t(written));
        }
        return true;
    }
    bool setPermissions(mode_t mode) { return ::fchmod(m_descriptor, mode) == 0; }
    // On the disk before it replaces anything; some file systems tell of a full disk only here.
    bool finish()
    {
        const bool synced = ::fsync(m_descriptor) == 0;
        const int syncError = errno;
        const bool closed = ::close(m_descriptor) == 0;
        m_descriptor = -1;
        if (!synced)
            errno = syncError;
        return synced && closed;
    }
    bool renameTo(const QString& file)
    {
        if (::rename(m_name.constData(), QFile::encodeName(file).constData()) != 0)
            return false;
        m_name.clear();
        return true;
    }

private:
    QString m_folder;
    QByteArray m_name;
    int m_descriptor = -1;
};

} // namespace
#endif

FileFailure fileFailureOf(int error)
{
    const QString text = QString::fromLocal8Bit(std::strerror(error));
    switch (error) {
    case ENOSPC: return {FileFault::NoSpace, text};
    case EACCES:
    case EPERM: return {FileFault::NotPermitted, text};
    case EROFS: return {FileFault::ReadOnlyFileSystem, text};
    case ENAMETOOLONG: return {FileFault::NameTooLong, text};
    default: return {FileFault::SystemError, text};
    }
}

#ifndef Q_OS_WIN
std::optional<FileFailure> replacementRefusal(const QString& target)
{
    std::optional<struct stat> existing;
    return refusalOf(linkedFile(target), existing);
}

std::optional<FileFailure> replaceFile(const QString& target, std::span<const std::uint8_t> bytes)
{
    const QString file = linkedFile(target);
    std::optional<struct stat> existing;
    if (std::optional<FileFailure> refusal = refusalOf(file, existing))
        return refusal;
    ScratchFile scratch(file);
    if (!scratch.create() || !scratch.write(bytes)
        || (existing && !scratch.setPermissions(existing->st_mode & 07777)) || !scratch.finish()
        || !scratch.renameTo(file))
        return fileFailureOf(errno);
    return std::nullopt;
}
#endif

} // namespace tandrel
