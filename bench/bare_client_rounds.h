#pragma once

// Rounds of a front end and the bare client in alternation against the same simulator settings,
// and the medians of their ratios: what the transfer benchmarks report. Each program runs with the
// frame probe preloaded (frame_probe.cpp), which times its turnarounds and counts its allocations
// from inside it.

#include "run_timing.h"
#include "simulator_line_time.h"
#include "support/simulated_inverter.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline const QString kFrameProbe = QStringLiteral(TANDREL_BUILD_DIR "/libframe_probe.so");

// One complete read by one program.
struct Round {
    double seconds = 0;         // the program's whole run, or the window's read
    double cpu = 0;             // its CPU time
    double readSeconds = 0;     // first frame written to last line feed read, from the probe
    double readCpu = 0;         // CPU time from the first frame written to the last
    double turnaroundUs = 0;    // median over its exchanges
    double allocations = 0;     // per exchange, second frame to last
    double repliesLineTime = 0; // the replies' bytes at 9 bits a character plus the reply delays
};

struct Goals {
    double turnaroundUs;
    double span;
    double cpu;
    double allocations; // 0: none set
};

// Reads the probe's report into `round`; false when it holds no exchange.
inline bool readProbeReport(const QString& path, Round& round)
{
    QFile report(path);
    if (!report.open(QIODevice::ReadOnly))
        return false;
    std::vector<double> turnarounds;
    bool counted = false;
    while (!report.atEnd()) {
        const QList<QByteArray> fields = report.readLine().trimmed().split(' ');
        if (fields[0] == "turnaround" && fields.size() == 2) {
            turnarounds.push_back(fields[1].toDouble() / 1e3);
        } else if (fields[0] == "allocations" && fields.size() == 4 && fields[3].toInt() > 2) {
            round.allocations =
                (fields[2].toDouble() - fields[1].toDouble()) / (fields[3].toDouble() - 2);
            counted = true;
        } else if (fields[0] == "span" && fields.size() == 3) {
            round.readSeconds = (fields[2].toDouble() - fields[1].toDouble()) / 1e9;
        } else if (fields[0] == "cpu" && fields.size() == 3) {
            round.readCpu = (fields[2].toDouble() - fields[1].toDouble()) / 1e6;
        }
    }
    round.turnaroundUs = median(turnarounds);
    return counted && !turnarounds.empty();
}

// Each character handed over once it would have crossed the line, as a serial adapter passes
// them on.
inline QStringList simulatorOptions(int baud, int replyDelayMs)
{
    return {QStringLiteral("--baud"),        QString::number(baud),
            QStringLiteral("--chunk"),       QStringLiteral("1"),
            QStringLiteral("--reply-delay"), QString::number(replyDelayMs)};
}

inline void countReplies(const tandrel::testing::SimulatedInverter& inverter, int baud,
                         int replyDelayMs, Round& round)
{
    const LineCount line = lineCount(inverter.frameLogPath());
    round.repliesLineTime =
        double(line.answerBytes) * kBitsPerCharacter / baud + line.answers * replyDelayMs / 1000.0;
}

// A program that does a complete read on the simulator's device, from start to end. `arguments`
// gets the device's path.
inline bool programRound(const QString& program,
                         const std::function<QStringList(const QString&)>& arguments, int baud,
                         int replyDelayMs, Round& round)
{
    tandrel::testing::SimulatedInverter inverter(simulatorOptions(baud, replyDelayMs));
    if (!inverter.isReady())
        return false;
    QTemporaryDir dir;
    const QString reportPath = dir.filePath(QStringLiteral("probe.txt"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), kFrameProbe);
    environment.insert(QStringLiteral("FRAME_PROBE_REPORT"), reportPath);
    QProcess child;
    child.setProcessEnvironment(environment);
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer wall;
    wall.start();
    child.start(program, arguments(inverter.devicePath()));
    constexpr int kLimitMs = 120000;
    const bool finished = child.waitForFinished(kLimitMs)
                          && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    round.seconds = double(wall.nsecsElapsed()) / 1e9;
    round.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
    inverter.finish(); // flushes its frame log
    if (!finished) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     child.readAllStandardError().constData());
        return false;
    }
    countReplies(inverter, baud, replyDelayMs, round);
    if (!readProbeReport(reportPath, round)) {
        std::fprintf(stderr, "no probe report from %s\n", qPrintable(program));
        return false;
    }
    return true;
}

inline bool bareClientRound(int baud, int replyDelayMs, Round& round)
{
    return programRound(
        QStringLiteral(TANDREL_BUILD_DIR "/bare_client"),
        [baud](const QString& device) {
            return QStringList{device, QString::number(baud)};
        },
        baud, replyDelayMs, round);
}

// `rounds` rounds, each the front end's read and the bare client's, which first by turns; prints
// each round and the medians against the goals, the ratios taken of the probe's span and CPU of
// the read so that start-up and the saved file stay out. False when a read failed.
inline bool compareWithBareClient(const char* frontEnd, int rounds, int baud, int replyDelayMs,
                                  const Goals& goals,
                                  const std::function<bool(Round&)>& frontEndRound)
{
    std::vector<double> span, cpu, turnaround, bareTurnaround, allocations, bareAllocations,
        lineTimes, bareLineTimes;
    std::printf("%s against the bare client, %d baud, reply delay %d ms:\n", frontEnd, baud,
                replyDelayMs);
    for (int i = 0; i < rounds; ++i) {
        // Which goes first changes each round, so that neither always meets the machine first.
        Round front, bare;
        const bool bareFirst = i % 2 == 1;
        if (bareFirst && !bareClientRound(baud, replyDelayMs, bare))
            return false;
        if (!frontEndRound(front))
            return false;
        if (!bareFirst && !bareClientRound(baud, replyDelayMs, bare))
            return false;
        span.push_back(front.readSeconds / bare.readSeconds);
        cpu.push_back(front.readCpu / bare.readCpu);
        turnaround.push_back(front.turnaroundUs);
        bareTurnaround.push_back(bare.turnaroundUs);
        allocations.push_back(front.allocations);
        bareAllocations.push_back(bare.allocations);
        lineTimes.push_back(front.readSeconds / front.repliesLineTime);
        bareLineTimes.push_back(bare.readSeconds / bare.repliesLineTime);
        std::printf("  round %d: %s read %.3f s, CPU %.3f s (whole %.3f s, CPU %.3f s), "
                    "turnaround %.0f us, %.1f allocations; bare client read %.3f s, CPU %.3f s "
                    "(whole %.3f s, CPU %.3f s), turnaround %.1f us\n",
                    i + 1, frontEnd, front.readSeconds, front.readCpu, front.seconds, front.cpu,
                    front.turnaroundUs, front.allocations, bare.readSeconds, bare.readCpu,
                    bare.seconds, bare.cpu, bare.turnaroundUs);
    }
    std::printf("  median of %d rounds:\n", rounds);
    std::printf("    span %.3f x the bare client (goal: at most %.3f x)\n", median(span),
                goals.span);
    std::printf("    CPU of the read %.2f x the bare client's (goal: at most %.0f x)\n",
                median(cpu), goals.cpu);
    std::printf("    turnaround (reply's line feed read -> next frame written) %.0f us, the bare "
                "client's %.1f us (goal: at most %.0f us)\n",
                median(turnaround), median(bareTurnaround), goals.turnaroundUs);
    std::printf("    span / the replies' line time: %.3f x, the bare client's %.3f x\n",
                median(lineTimes), median(bareLineTimes));
    if (goals.allocations > 0)
        std::printf("    allocations per exchange %.1f, the bare client's %.1f (goal: at most "
                    "%.0f)\n",
                    median(allocations), median(bareAllocations), goals.allocations);
    else
        std::printf("    allocations per exchange %.1f, the bare client's %.1f\n",
                    median(allocations), median(bareAllocations));
    return true;
}

} // namespace bench
