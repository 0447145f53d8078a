#pragma once

// --log FILE: every frame sent and every line received, one line each with a timestamp, control
// characters written by name (<ENQ>, <CR>, ...).

#include <QFile>
#include <QString>

namespace tandrel::cli {

class FrameLog {
public:
    // No path: nothing is logged. False from open() when the file cannot be written.
    bool open(const QString& path);

    void frameOut(const QString& frame) { line(QStringLiteral("->"), frame); }
    void lineIn(const QString& line) { this->line(QStringLiteral("<-"), line); }
    // Something that is no frame, such as a wait that ended without a reply.
    void note(const QString& text) { line(QStringLiteral("--"), text); }

private:
    void line(const QString& direction, const QString& text);

    QFile m_file;
};

// The text with its control characters by name, for logs and messages.
QString printable(const QString& text);

} // namespace tandrel::cli
