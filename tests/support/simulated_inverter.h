#pragma once

// The inverter simulator of tools/ run as a child process, for tests that need a real line.

#include <QFile>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace tandrel::testing {

// The inverter simulator of tools/ as a child process on its own pseudo-terminal, with one or
// several stations on it. Their value tables can be given at the start and are read back from the
// dumps the simulator writes when it ends.
class SimulatedInverter {
public:
    using Values = QMap<QPair<int, int>, QString>; // (link range, parameter) -> four hex digits
    using Stations = QMap<QString, Values>;        // station number -> its values (empty: seeded)

    // Station 01 alone.
    explicit SimulatedInverter(const QStringList& options, const Values& initial = {})
        : SimulatedInverter(options, Stations{{QStringLiteral("01"), initial}})
    {
    }

    // The stations are given here, not in `options`.
    SimulatedInverter(const QStringList& options, const Stations& stations)
        : m_stations(stations.keys())
    {
        QStringList arguments = options;
        arguments << QStringLiteral("--station") << m_stations.join(QLatin1Char(','))
                  << QStringLiteral("--dump-dir") << m_dir.path() << QStringLiteral("--log")
                  << frameLogPath();
        for (auto station = stations.begin(); station != stations.end(); ++station) {
            if (station->isEmpty())
                continue;
            const QString load = m_dir.filePath(QStringLiteral("load-%1.txt").arg(station.key()));
            QFile file(load);
            if (!file.open(QIODevice::WriteOnly))
                return;
            for (auto it = station->begin(); it != station->end(); ++it)
                file.write(QStringLiteral("%1 %2 %3\n")
                               .arg(it.key().first)
                               .arg(it.key().second)
                               .arg(it.value())
                               .toLatin1());
            arguments << QStringLiteral("--load") << station.key() + QLatin1Char('=') + load;
        }
        m_process.start(QStringLiteral(TANDREL_BUILD_DIR "/inverter-sim"), arguments);
        // The simulator prints its device's path once it listens.
        constexpr int kStartLimitMs = 5000;
        if (m_process.waitForReadyRead(kStartLimitMs))
            m_devicePath = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~SimulatedInverter() { finishAll(); }

    bool isReady() const { return !m_devicePath.isEmpty(); }
    // Ends the simulator at once, as an unplugged adapter would end the line.
    void kill() { m_process.kill(); }
    QString devicePath() const { return m_devicePath; }
    // Every frame in and out, one line each, control characters written as <NAME> or <HH>.
    QString frameLogPath() const { return m_dir.filePath(QStringLiteral("frames.log")); }

    // Ends the simulator and returns the first station's value table as it then stands.
    Values finish() { return finishAll().value(m_stations.value(0)); }

    // Ends the simulator and returns every station's value table as it then stands.
    Stations finishAll()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished();
        }
        Stations tables;
        for (const QString& station : m_stations)
            tables[station] =
                readDump(m_dir.filePath(QStringLiteral("station-%1.txt").arg(station)));
        return tables;
    }

private:
    static Values readDump(const QString& path)
    {
        Values values;
        QFile dump(path);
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

    QStringList m_stations;
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_devicePath;
};

} // namespace tandrel::testing
