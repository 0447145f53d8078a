#include "frame_log.h"

#include <QDateTime>

#include <array>

namespace tandrel::cli {

QString printable(const QString& text)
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
    return shown;
}

bool FrameLog::open(const QString& path)
{
    if (path.isEmpty())
        return true;
    m_file.setFileName(path);
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void FrameLog::line(const QString& direction, const QString& text)
{
    if (!m_file.isOpen())
        return;
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    // Written through at once, so that the log tells how far a run got even if it is killed.
    m_file.write((stamp + QLatin1Char(' ') + direction + QLatin1Char(' ') + printable(text)
                  + QLatin1Char('\n'))
                     .toUtf8());
    m_file.flush();
}

} // namespace tandrel::cli
