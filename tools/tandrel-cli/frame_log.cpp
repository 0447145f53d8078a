#include "frame_log.h"

#include "cli_model/shown_text.h"

#include <QDateTime>

#include <array>
#include <cerrno>
#include <cstring>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tandrel::cli {

QString frameText(const QString& text)
{
    static constexpr std::array<const char*, 0x20> kNames = {
        "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() < kNames.size())
            shown += QLatin1Char('<') + QLatin1String(kNames[c.unicode()]) + QLatin1Char('>');
        else if (c.unicode() == 0x7F)
            shown += QStringLiteral("<DEL>");
        else
            shown += c;
    }
    return printable(shown);
}

bool FrameLog::open(const QString& path)
{
    if (path.isEmpty())
        return true;
    m_path = path;
#ifdef Q_OS_WIN
    // Windows has no FIFOs among its files. Not in text mode, so that a line ends with LF there
    // too.
    m_file.setFileName(path);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return true;
    m_failure = QStringLiteral("cannot write the log %1: %2").arg(path, m_file.errorString());
    return false;
#else
    // Opened without waiting, since a FIFO without a reader would hold the command before its
    // first frame. A FIFO is refused also with a reader, who could hold every frame back.
    const QByteArray name = QFile::encodeName(path);
    const int descriptor =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666);
    struct stat status {};
    const bool opened = descriptor >= 0 && ::fstat(descriptor, &status) == 0;
    const int error = errno;
    if (opened && !S_ISFIFO(status.st_mode)) {
        // Written as a file is, waiting where the system makes a writer wait.
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        if (m_file.open(descriptor, QIODevice::WriteOnly | QIODevice::Text,
                        QFileDevice::AutoCloseHandle))
            return true;
    }
    const bool fifo =
        (opened && S_ISFIFO(status.st_mode))
        || (error == ENXIO && ::stat(name.constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    if (descriptor >= 0)
        ::close(descriptor);
    const QString reason = fifo ? QStringLiteral("it is a FIFO, which could hold the command back")
                           : opened ? m_file.errorString()
                                    : QString::fromLocal8Bit(std::strerror(error));
    m_failure = QStringLiteral("cannot write the log %1: %2").arg(path, reason);
    return false;
#endif
}

void FrameLog::line(const QString& direction, const QString& text)
{
    if (!m_file.isOpen() || !m_failure.isEmpty())
        return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    const QByteArray bytes = (stamp + QLatin1Char(' ') + direction + QLatin1Char(' ')
                              + frameText(text) + QLatin1Char('\n'))
                                 .toUtf8();
    // Written through at once, so that the log tells how far a run got even if it is killed.
    errno = 0;
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        // After a short write QFile has no reason of its own ("Unknown error"); the system's
        // is still in errno (a full disk, a file grown beyond its limit).
        const QString reason =
            errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : m_file.errorString();
        m_failure = QStringLiteral("cannot write the log %1: %2").arg(m_path, reason);
    }
}

} // namespace tandrel::cli
