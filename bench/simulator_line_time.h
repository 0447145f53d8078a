#pragma once

// What crossed the line during a run, from the simulator's frame log: the line time that the
// transfer benchmarks hold a run's time against.

#include <QFile>
#include <QRegularExpression>
#include <QString>

constexpr int kBitsPerCharacter = 9; // 7 data bits, no parity, 1 stop bit, plus the start bit

struct LineCount {
    qint64 frameBytes = 0; // the requests the simulator received
    qint64 answerBytes = 0;
    int answers = 0;
};

// The requests' and the answers' bytes, from the simulator's frame log.
inline LineCount lineCount(const QString& logPath)
{
    QFile log(logPath);
    LineCount count;
    if (!log.open(QIODevice::ReadOnly))
        return count;
    static const QRegularExpression controlCharacter(QStringLiteral("<[0-9A-Z]{2,3}>"));
    while (!log.atEnd()) {
        // "date time <- frame" or "date time -> answer"
        const QString line = QString::fromLatin1(log.readLine()).chopped(1);
        const QString direction = line.section(QLatin1Char(' '), 2, 2);
        QString bytes = line.section(QLatin1Char(' '), 3);
        bytes.replace(controlCharacter, QStringLiteral("."));
        if (direction == QLatin1String("->")) {
            count.answerBytes += bytes.size();
            ++count.answers;
        } else if (direction == QLatin1String("<-")) {
            count.frameBytes += bytes.size();
        }
    }
    return count;
}
