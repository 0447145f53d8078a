#include "store/file_replacement.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

// The steps of a replacement are POSIX here; Windows has its own (file_replacement_windows.cpp).
#ifndef Q_OS_WIN
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tandrel {

#ifndef Q_OS_WIN
namespace {

// Why the file `file` cannot be replaced; `existing` receives its status when it exists. A
// symbolic link is never followed: its target may lie anywhere, and the rename would replace
// the link, not the file it names.
std::optional<FileFailure> refusalOf(const QString& file, std::optional<struct stat>& existing)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(file).constData(), &status) != 0) {
        // A new file: whether its folder takes it shows when it is written.
        if (errno == ENOENT)
            return std::nullopt;
        return fileFailureOf(errno);
    }
    if (S_ISLNK(status.st_mode))
        return FileFailure{FileFault::SymbolicLink, {}};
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

// The signals that end a program by default and that a user sends to stop one (SIGQUIT as the
// terminal's Ctrl+\).
constexpr std::array kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The scratch file's name for the handler below, which may run on any thread.
char g_scratchName[PATH_MAX];
volatile std::sig_atomic_t g_scratchNamed = 0;

extern "C" void removeScratchAndEnd(int signal)
{
    if (g_scratchNamed != 0)
        ::unlink(g_scratchName);
    // The default action once the handler returns, by the same signal.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    ::raise(signal);
}

// While a scratch file exists, a signal that would end the program never leaves it behind. This
// thread holds the ending signals back, so that a program's own handler (which may end it at a
// second signal) runs only once the file is renamed or removed; where a signal still ends the
// program by default, on any other thread, a handler removes the file first.
class ScratchKeptOnSignals {
public:
    ScratchKeptOnSignals()
    {
        sigset_t ending;
        sigemptyset(&ending);
        for (const int signal : kEndingSignals)
            sigaddset(&ending, signal);
        pthread_sigmask(SIG_BLOCK, &ending, &m_mask);
        struct sigaction removing {};
        removing.sa_handler = removeScratchAndEnd;
        sigemptyset(&removing.sa_mask);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            ::sigaction(kEndingSignals[i], nullptr, &m_actions[i]);
            m_replaced[i] = m_actions[i].sa_handler == SIG_DFL;
            if (m_replaced[i])
                ::sigaction(kEndingSignals[i], &removing, nullptr);
        }
    }
    ~ScratchKeptOnSignals()
    {
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            if (m_replaced[i])
                ::sigaction(kEndingSignals[i], &m_actions[i], nullptr);
        }
        g_scratchNamed = 0;
        // A signal held back meanwhile is delivered now, the file gone or in place.
        pthread_sigmask(SIG_SETMASK, &m_mask, nullptr);
    }
    ScratchKeptOnSignals(const ScratchKeptOnSignals&) = delete;
    ScratchKeptOnSignals& operator=(const ScratchKeptOnSignals&) = delete;

    // The file to remove, named before it is made.
    void watch(const QByteArray& name)
    {
        g_scratchNamed = 0;
        const std::size_t length = std::min(std::size_t(name.size()), sizeof g_scratchName - 1);
        std::memcpy(g_scratchName, name.constData(), length);
        g_scratchName[length] = '\0';
        g_scratchNamed = 1;
    }

private:
    sigset_t m_mask;
    std::array<struct sigaction, kEndingSignals.size()> m_actions{};
    std::array<bool, kEndingSignals.size()> m_replaced{};
};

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
            m_signals.watch(m_name);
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
    // The rename is on the disk once the folder is synced, else a crash could bring back the old
    // file, or no file at all.
    bool renameTo(const QString& file)
    {
        if (::rename(m_name.constData(), QFile::encodeName(file).constData()) != 0)
            return false;
        m_name.clear();
        const int folder =
            ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0)
            return false;
        const bool synced = ::fsync(folder) == 0;
        const int syncError = errno;
        ::close(folder);
        errno = syncError;
        return synced;
    }

private:
    ScratchKeptOnSignals m_signals; // from before the file is made until it is gone or in place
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
    return refusalOf(target, existing);
}

std::optional<FileFailure> replaceFile(const QString& target, std::span<const std::uint8_t> bytes)
{
    std::optional<struct stat> existing;
    if (std::optional<FileFailure> refusal = refusalOf(target, existing))
        return refusal;
    ScratchFile scratch(target);
    if (!scratch.create() || !scratch.write(bytes)
        || (existing && !scratch.setPermissions(existing->st_mode & 07777)) || !scratch.finish()
        || !scratch.renameTo(target))
        return fileFailureOf(errno);
    return std::nullopt;
}
#endif

} // namespace tandrel
