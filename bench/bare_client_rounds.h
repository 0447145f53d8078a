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
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline const QString kFrameProbe = QStringLiteral(TANDREL_BUILD_DIR "/libframe_probe.so");

// One complete read by one program.
struct Round {
    double seconds = 0;           // the program's whole run, or the window's read
    double cpu = 0;               // its CPU time
    double readSeconds = 0;       // first frame written to last line feed read, from the probe
    double readCpu = 0;           // CPU time from the first frame written to the last
    double turnaroundUs = 0;      // median over its exchanges
    double turnaroundP90Us = 0;   // the 90th percentile over its exchanges
    double firstTurnaroundUs = 0; // after the first reply
    double allocations = 0;       // per exchange, second frame to last
    double repliesLineTime = 0;   // the replies' bytes at 9 bits a character plus the reply delays
    double framesLineTime = 0;    // the request frames' bytes at 9 bits a character
};

// What the front end's figures are held against. The turnaround's is the time the front end's
// own code adds to each exchange: its turnaround less the bare client's in the same round.
struct Goals {
    double turnaroundExcessUs;
    double span;
    double cpu;
    double allocations; // 0: none set
};

// The share `fraction` of `values` lies at or below it (nearest rank), 0 for none.
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(fraction * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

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
    round.turnaroundP90Us = percentile(turnarounds, 0.9);
    round.firstTurnaroundUs = turnarounds.empty() ? 0 : turnarounds.front();
    return counted && !turnarounds.empty();
}

// How the simulator answers: at the pace of `baud`, handing over `chunk` characters at a time
// once they would have crossed the line (1: as a UART passes them on; more than a reply's
// length: each reply whole, as a USB adapter passes a short one on).
struct Pacing {
    int baud;
    int replyDelayMs;
    int chunk;
};

inline QStringList simulatorOptions(const Pacing& pacing)
{
    return {QStringLiteral("--baud"),        QString::number(pacing.baud),
            QStringLiteral("--chunk"),       QString::number(pacing.chunk),
            QStringLiteral("--reply-delay"), QString::number(pacing.replyDelayMs)};
}

// The benchmark's pacing from its arguments: [ROUNDS] [REPLY_DELAY_MS] [CHUNK].
inline Pacing pacingOf(int argc, char** argv, int baud)
{
    return {baud, argc > 2 ? std::max(0, std::atoi(argv[2])) : 0,
            argc > 3 ? std::max(1, std::atoi(argv[3])) : 1};
}

inline void countLine(const tandrel::testing::SimulatedInverter& inverter, const Pacing& pacing,
                      Round& round)
{
    const LineCount line = lineCount(inverter.frameLogPath());
    round.repliesLineTime = double(line.answerBytes) * kBitsPerCharacter / pacing.baud
                            + line.answers * pacing.replyDelayMs / 1000.0;
    round.framesLineTime = double(line.frameBytes) * kBitsPerCharacter / pacing.baud;
}

// A program that does a complete read on the simulator's device, from start to end. `arguments`
// gets the device's path; `environment`, when given, gets the device's path and sets the
// program's environment up besides the probe.
inline bool programRound(
    const QString& program, const std::function<QStringList(const QString&)>& arguments,
    const Pacing& pacing, Round& round,
    const std::function<void(QProcessEnvironment&, const QString&)>& environmentFor = {})
{
    tandrel::testing::SimulatedInverter inverter(simulatorOptions(pacing));
    if (!inverter.isReady())
        return false;
    QTemporaryDir dir;
    const QString reportPath = dir.filePath(QStringLiteral("probe.txt"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), kFrameProbe);
    environment.insert(QStringLiteral("FRAME_PROBE_REPORT"), reportPath);
    if (environmentFor)
        environmentFor(environment, inverter.devicePath());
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
    countLine(inverter, pacing, round);
    if (!readProbeReport(reportPath, round)) {
        std::fprintf(stderr, "no probe report from %s\n", qPrintable(program));
        return false;
    }
    return true;
}

inline bool bareClientRound(const Pacing& pacing, Round& round)
{
    return programRound(
        QStringLiteral(TANDREL_BUILD_DIR "/bare_client"),
        [&pacing](const QString& device) {
            return QStringList{device, QString::number(pacing.baud)};
        },
        pacing, round);
}

// `rounds` rounds, each the front end's read and the bare client's, which first by turns; prints
// each round and the medians over the rounds against the goals: the turnaround's median, 90th
// percentile and first exchange as the excess over the bare client's in the same round, and the
// ratios of the probe's span and CPU of the read, so that start-up and the saved file stay out.
// The limit of a read is the half-duplex line time: on a real line the requests take their turn on
// it too, which on the pseudo-terminal they do not. False when a read failed.
inline bool compareWithBareClient(const char* frontEnd, int rounds, const Pacing& pacing,
                                  const Goals& goals,
                                  const std::function<bool(Round&)>& frontEndRound)
{
    std::vector<double> span, cpu, medianExcess, p90Excess, firstExcess, bareTurnaround, bareP90,
        bareFirst, allocations, bareAllocations, onTheLine, bareOnTheLine, lineTimes;
    std::printf("%s against the bare client, %d baud, reply delay %d ms, %d character%s at a "
                "time:\n",
                frontEnd, pacing.baud, pacing.replyDelayMs, pacing.chunk,
                pacing.chunk == 1 ? "" : "s");
    for (int i = 0; i < rounds; ++i) {
        // Which goes first changes each round, so that neither always meets the machine first.
        Round front, bare;
        const bool bareFirstInRound = i % 2 == 1;
        if (bareFirstInRound && !bareClientRound(pacing, bare))
            return false;
        if (!frontEndRound(front))
            return false;
        if (!bareFirstInRound && !bareClientRound(pacing, bare))
            return false;
        span.push_back(front.readSeconds / bare.readSeconds);
        cpu.push_back(front.readCpu / bare.readCpu);
        medianExcess.push_back(front.turnaroundUs - bare.turnaroundUs);
        p90Excess.push_back(front.turnaroundP90Us - bare.turnaroundP90Us);
        firstExcess.push_back(front.firstTurnaroundUs - bare.firstTurnaroundUs);
        bareTurnaround.push_back(bare.turnaroundUs);
        bareP90.push_back(bare.turnaroundP90Us);
        bareFirst.push_back(bare.firstTurnaroundUs);
        allocations.push_back(front.allocations);
        bareAllocations.push_back(bare.allocations);
        const double lineTime = front.repliesLineTime + front.framesLineTime;
        lineTimes.push_back(lineTime);
        onTheLine.push_back((front.readSeconds + front.framesLineTime) / lineTime);
        bareOnTheLine.push_back((bare.readSeconds + bare.framesLineTime) / lineTime);
        std::printf("  round %d: %s read %.3f s, CPU %.3f s (whole %.3f s, CPU %.3f s), "
                    "turnaround median %.1f us, p90 %.1f us, first %.1f us, %.1f allocations; "
                    "bare client read %.3f s, CPU %.3f s (whole %.3f s, CPU %.3f s), turnaround "
                    "median %.1f us, p90 %.1f us, first %.1f us\n",
                    i + 1, frontEnd, front.readSeconds, front.readCpu, front.seconds, front.cpu,
                    front.turnaroundUs, front.turnaroundP90Us, front.firstTurnaroundUs,
                    front.allocations, bare.readSeconds, bare.readCpu, bare.seconds, bare.cpu,
                    bare.turnaroundUs, bare.turnaroundP90Us, bare.firstTurnaroundUs);
    }
    std::printf("  median of %d rounds:\n", rounds);
    std::printf("    turnaround (reply's line feed read -> next frame written) over the bare "
                "client's in the same round: median %+.1f us, p90 %+.1f us, first exchange "
                "%+.1f us (goal: each at most %+.0f us); the bare client's median %.1f us, p90 "
                "%.1f us, first %.1f us\n",
                median(medianExcess), median(p90Excess), median(firstExcess),
                goals.turnaroundExcessUs, median(bareTurnaround), median(bareP90),
                median(bareFirst));
    std::printf("    span %.3f x the bare client (goal: at most %.3f x)\n", median(span),
                goals.span);
    std::printf("    CPU of the read %.2f x the bare client's (goal: at most %.0f x)\n",
                median(cpu), goals.cpu);
    std::printf("    on a half-duplex line (the limit: requests and replies at 9 bits a "
                "character plus the reply delays, %.3f s), span + the requests' line time: "
                "%.4f x the limit, the bare client's %.4f x\n",
                median(lineTimes), median(onTheLine), median(bareOnTheLine));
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
