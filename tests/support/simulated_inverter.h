#pragma once

// The inverter simulator of tools/ run as a child process, for tests that need a real line.

#include <QFile>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace tandrel::testing {

// The inverter simulator of tools/ as a child process on its own pseudo-terminal. Its value
// table can be given at the start and is read back from the dump it writes when it ends.
class SimulatedInverter {
public:
    using Values = QMap<QPair<int, int>, QString>; // (link range, parameter) -> four hex digits

    explicit SimulatedInverter(const QStringList& options, const Values& initial = {})
    {
        QStringList arguments = options;
        arguments << QStringLiteral("--dump") << m_dir.filePath(QStringLiteral("dump.txt"))
                  << QStringLiteral("--log") << m_dir.filePath(QStringLiteral("frames.log"));
        if (!initial.isEmpty()) {
            const QString load = m_dir.filePath(QStringLiteral("load.txt"));
            QFile file(load);
            if (!file.open(QIODevice::WriteOnly))
                return;
            for (auto it = initial.begin(); it != initial.end(); ++it)
                file.write(QStringLiteral("%1 %2 %3\n").arg(it.key().first).arg(it.key().second).arg(it.value()).toLatin1());
            arguments << QStringLiteral("--load") << load;
        }
        m_process.start(QStringLiteral(TANDREL_BUILD_DIR "/inverter-sim"), arguments);
        // The simulator prints its device's path once it listens.
        constexpr int kStartLimitMs = 5000;
        if (m_process.waitForReadyRead(kStartLimitMs))
            m_devicePath = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~SimulatedInverter() { finish(); }

    bool isReady() const { return !m_devicePath.isEmpty(); }
    // Ends the simulator at once, as an unplugged adapter would end the line.
    void kill() { m_process.kill(); }
    QString devicePath() const { return m_devicePath; }
    // Every frame in and out, one line each, control characters written as <NAME> or <HH>.
    QString frameLogPath() const { return m_dir.filePath(QStringLiteral("frames.log")); }

    // Ends the simulator and returns its value table as it then stands.
    Values finish()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished();
        }
        Values values;
        QFile dump(m_dir.filePath(QStringLiteral("dump.txt")));
        if (!dump.open(QIODevice::ReadOnly))
            return values;
        while (!dump.atEnd()) {
            const QString line = QString::fromLatin1(dump.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList fields = line.split(QLatin1Char(' '));
            values[{fields[0].toInt(), fields[1].toInt()}] = fields[2];
        }
        return values;
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_devicePath;
};

} // namespace tandrel::testing
