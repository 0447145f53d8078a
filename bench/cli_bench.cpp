// cli_bench: `tandrel-cli read` end to end against the inverter simulator on a pseudo-terminal,
// which paces its answers at 19200 baud: the read's time against the paced answers alone (every
// byte of the replies at 9 bits a character plus the simulator's reply delay per answer; the
// pseudo-terminal passes the requests on at once), and the program's CPU time against the read's.
// Usage: cli_bench [RUNS] [REPLY_DELAY_MS]   (default 5 runs, 10 ms, the inverter's shortest
// waiting time)

#include "simulator_line_time.h"
#include "support/simulated_inverter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

using namespace tandrel::testing;

namespace {

constexpr int kBaud = 19200;

// CPU seconds of the children that have ended and been waited for.
double childCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct ReadRun {
    double seconds = 0;
    double cpu = 0;
    double answersAlone = 0;
};

bool readOnce(int replyDelayMs, const QString& output, ReadRun& run)
{
    SimulatedInverter inverter({QStringLiteral("--baud"), QString::number(kBaud),
                                QStringLiteral("--reply-delay"), QString::number(replyDelayMs)});
    if (!inverter.isReady())
        return false;
    QProcess cli;
    const double cpuBefore = childCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    cli.start(QStringLiteral(TANDREL_BUILD_DIR "/tandrel-cli"),
              {QStringLiteral("read"), QStringLiteral("--port"), inverter.devicePath(),
               QStringLiteral("--station"), QStringLiteral("01"), QStringLiteral("--baud"),
               QString::number(kBaud), QStringLiteral("-o"), output});
    constexpr int kLimitMs = 60000;
    const bool finished = cli.waitForFinished(kLimitMs) && cli.exitCode() == 0;
    run.seconds = double(wall.nsecsElapsed()) / 1e9;
    run.cpu = childCpuSeconds() - cpuBefore;
    inverter.finish(); // flushes its frame log
    if (!finished) {
        std::fprintf(stderr, "cli_bench: the read failed: %s\n",
                     cli.readAllStandardError().constData());
        return false;
    }
    const LineCount line = lineCount(inverter.frameLogPath());
    run.answersAlone =
        double(line.answerBytes) * kBitsPerCharacter / kBaud + line.answers * replyDelayMs / 1000.0;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const int replyDelayMs = argc > 2 ? std::max(0, atoi(argv[2])) : 10;
    QTemporaryDir dir;
    std::vector<ReadRun> results;
    for (int i = 0; i < runs; ++i) {
        ReadRun run;
        if (!readOnce(replyDelayMs, dir.filePath(QStringLiteral("read.mdb")), run))
            return 1;
        results.push_back(run);
        std::printf("read %.3f s, paced answers alone %.3f s: %.3f x (goal: at most 1.02 x); "
                    "CPU %.3f s = %.2f %% of the read (goal: under 2 %%)\n",
                    run.seconds, run.answersAlone, run.seconds / run.answersAlone, run.cpu,
                    100.0 * run.cpu / run.seconds);
    }
    std::sort(results.begin(), results.end(),
              [](const ReadRun& a, const ReadRun& b) { return a.seconds < b.seconds; });
    const ReadRun& median = results[results.size() / 2];
    std::printf("median of %d at %d baud: %.3f x the paced answers, CPU %.2f %% of the read\n",
                runs, kBaud, median.seconds / median.answersAlone,
                100.0 * median.cpu / median.seconds);
    return 0;
}
