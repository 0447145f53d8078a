#pragma once

// A program of the build run as a child process to its end, with what it printed.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tandrel::testing {

struct ProgramRun {
    int exitCode = -1; // -1 also when it crashed or did not end within a minute
    QString out;
    QString err;
};

inline ProgramRun runBuiltProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(TANDREL_BUILD_DIR "/") + program, arguments);
    constexpr int kLimitMs = 60000;
    if (!process.waitForFinished(kLimitMs) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace tandrel::testing
