#include "frame_log.h"

#include "cli_model/shown_text.h"

#include <QDateTime>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>

namespace tandrel::cli {

namespace {

// The protocol's control characters by name, so that a frame reads like its description.
QString logged(const QString& text)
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

} // namespace

bool FrameLog::open(const QString& path)
{
    if (path.isEmpty())
        return true;
    m_file.setFileName(path);
    // A device or a pipe (/dev/stderr, a FIFO) cannot seek to an end to append at.
    const QFileInfo info(path);
    const bool regular = !info.exists() || info.isFile();
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Text
                    | (regular ? QIODevice::Append : QIODevice::NotOpen)))
        return true;
    m_failure = QStringLiteral("cannot write the log %1: %2").arg(path, m_file.errorString());
    return false;
}

void FrameLog::line(const QString& direction, const QString& text)
{
    if (!m_file.isOpen() || !m_failure.isEmpty())
        return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    const QByteArray bytes =
        (stamp + QLatin1Char(' ') + direction + QLatin1Char(' ') + logged(text) + QLatin1Char('\n'))
            .toUtf8();
    // Written through at once, so that the log tells how far a run got even if it is killed.
    errno = 0;
    if (m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        // After a short write QFile has no reason of its own ("Unknown error"); the system's
        // is still in errno (a full disk, a file grown beyond its limit).
        const QString reason =
            errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : m_file.errorString();
        m_failure = QStringLiteral("cannot write the log %1: %2").arg(m_file.fileName(), reason);
    }
}

} // namespace tandrel::cli
