#pragma once

// tandrel-cli and tandrel-file of the build run as child processes, and the values of parameter
// files and simulated inverters compared through them.

#include "store/param_file_reader.h"
#include "store/param_file_rows.h"
#include "store/param_file_writer.h"
#include "support/program_run.h"
#include "support/simulated_inverter.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace tandrel::testing {

inline ProgramRun cli(const QStringList& arguments)
{
    return runBuiltProgram(QStringLiteral("tandrel-cli"), arguments);
}

// The rows of a parameter file as the file tool shows them.
inline QString rowsOf(const QString& path)
{
    return runBuiltProgram(QStringLiteral("tandrel-file"), {QStringLiteral("show"), path}).out;
}

// Another value for every parameter the simulator holds, each its own.
inline SimulatedInverter::Values otherValues(const SimulatedInverter::Values& seeded)
{
    SimulatedInverter::Values values;
    for (auto it = seeded.begin(); it != seeded.end(); ++it)
        values[it.key()] =
            QString::asprintf("%04X", (it.key().first << 12 | it.key().second) ^ 0x0A50);
    return values;
}

inline SimulatedInverter::Values seededValues()
{
    SimulatedInverter probe({});
    return probe.finish();
}

inline SimulatedInverter::Values valuesOfFile(const QString& path)
{
    SimulatedInverter::Values values;
    const ParamFileRead read = readParamFile(path);
    if (read.content)
        for (const LoadedCell& cell : read.content->cells)
            values[{cell.linkRange, cell.number}] = cell.value;
    return values;
}

// A parameter file of `values`, its station column "01"; a text that is no value is written too.
inline void writeFile(const QString& path, const SimulatedInverter::Values& values)
{
    auto table = std::make_unique<ValueTable>();
    for (auto it = values.begin(); it != values.end(); ++it)
        table->set(it.key().second, it.key().first, it.value());
    writeParamFileRows(path, paramFileRows(*table, QStringLiteral("01")));
}

inline const char* const kNoSimulator =
    "the inverter simulator did not start (is tools/inverter-sim built?)";

// What the tests that write to drives start from: the values the simulator starts with, and
// `file` in `dir` holding another value for each of them. Nothing when either cannot be had.
inline SimulatedInverter::Values seededWithFileToWrite(const QTemporaryDir& dir, QString& file)
{
    const SimulatedInverter::Values seeded =
        dir.isValid() ? seededValues() : SimulatedInverter::Values();
    file = dir.filePath(QStringLiteral("to-write.mdb"));
    if (!seeded.isEmpty())
        writeFile(file, otherValues(seeded));
    return seeded;
}

// The request frames the simulator received, as its log writes them ("<ENQ>0187...").
inline QStringList requestsReceived(const SimulatedInverter& inverter)
{
    QFile log(inverter.frameLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QStringList requests;
    for (const QString& line : QString::fromLatin1(log.readAll()).split(QLatin1Char('\n')))
        if (const qsizetype at = line.indexOf(QLatin1String(" <- ")); at >= 0)
            requests << line.mid(at + 4);
    return requests;
}

// A write of a parameter: its code is a read code (00 to 7F) plus 80; FF selects a link range.
inline bool isParameterWrite(const QString& request)
{
    bool ok = false;
    const int code = request.mid(7, 2).toInt(&ok, 16); // after "<ENQ>" and the station
    return ok && code >= 0x80 && code < 0xFF;
}

inline qsizetype parameterWrites(const SimulatedInverter& inverter)
{
    const QStringList requests = requestsReceived(inverter);
    return std::count_if(requests.begin(), requests.end(), isParameterWrite);
}

// The built-in parameter description (tandrel-file describe) with the parameter `name` limited
// to `minimum` to `maximum` in its unit, written to `path`.
inline QString writeLimitedDescription(const QString& path, const QString& name,
                                       const QString& minimum, const QString& maximum)
{
    QStringList lines =
        runBuiltProgram(QStringLiteral("tandrel-file"), {QStringLiteral("describe")})
            .out.split(u'\n');
    for (QString& line : lines)
        if (line.contains(u',' + name + u',') && line.endsWith(QLatin1String(",,,,,")))
            line = line.chopped(4) + u',' + minimum + u',' + maximum + QLatin1String(",,");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(lines.join(u'\n').toUtf8()) < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

inline QString failure(const ProgramRun& run)
{
    return QStringLiteral("exit %1, stdout: %2 stderr: %3").arg(run.exitCode).arg(run.out, run.err);
}

} // namespace tandrel::testing
