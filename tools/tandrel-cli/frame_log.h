#pragma once

// --log FILE: a header line for each run, then every frame sent and every line received, one line
// each with a timestamp, control characters written by name (<ENQ>, <CR>, ...) and other
// characters that cannot be seen escaped as messages show them.

#include <QFile>
#include <QString>

namespace tandrel::cli {

// The text of a frame or a line with the protocol's control characters by name (<STX>, <CR>),
// so that it reads like its description, and every other character that cannot be seen escaped.
QString frameText(const QString& text);

class FrameLog {
public:
    // No path: nothing is logged. False from open() when the file cannot be written or is a
    // FIFO; failure() then says why. Never waits for a reader.
    bool open(const QString& path);

    // The line that starts a run: the command as it was given and the port it talks on.
    void runStarts(const QString& command, const QString& port)
    {
        line(QStringLiteral("=="), command + QStringLiteral(" | port ") + port);
    }
    void frameOut(const QString& frame) { line(QStringLiteral("->"), frame); }
    void lineIn(const QString& line) { this->line(QStringLiteral("<-"), line); }
    // Something that is no frame, such as a wait that ended without a reply.
    void note(const QString& text) { line(QStringLiteral("--"), text); }

    // Why a write to the log failed, naming the file, or nothing while every write went through.
    // After the first failure nothing more is written.
    const QString& failure() const { return m_failure; }

private:
    void line(const QString& direction, const QString& text);

    QFile m_file;
    QString m_path;
    QString m_failure;
};

} // namespace tandrel::cli
