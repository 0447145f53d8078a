// sweep_bench: `tandrel-cli scan --stations 00-31` against the inverter simulator with one station
// on the line (05), at a reply timeout of 200 ms: the sweep's time against the
// 31 timeouts of the silent stations. A silent station should cost one timeout and no more: the
// next probe goes to another station, which a late reply cannot be taken for.
// Usage: sweep_bench [RUNS]   (default 3)

#include "run_timing.h"

#include "support/simulated_inverter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tandrel::testing;

namespace {

constexpr int kSilentStations = 31;
constexpr double kTimeoutSeconds = 0.2;
constexpr double kGoal = 1.15;

// The sweep's seconds, or a negative number when it failed.
double sweepOnce()
{
    SimulatedInverter bus({}, SimulatedInverter::Stations{{QStringLiteral("05"), {}}});
    if (!bus.isReady())
        return -1;
    QProcess cli;
    QElapsedTimer wall;
    wall.start();
    cli.start(QStringLiteral(TANDREL_BUILD_DIR "/tandrel-cli"),
              {QStringLiteral("scan"), QStringLiteral("--port"), bus.devicePath(),
               QStringLiteral("--stations"), QStringLiteral("00-31"),
               QStringLiteral("--timeout-ms"), QStringLiteral("200")});
    constexpr int kLimitMs = 60000;
    const bool finished = cli.waitForFinished(kLimitMs);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const QByteArray found = cli.readAllStandardOutput();
    if (!finished || cli.exitCode() != 0 || found != "05\n") {
        std::fprintf(stderr, "sweep_bench: the scan failed (exit %d): %s%s\n", cli.exitCode(),
                     found.constData(), cli.readAllStandardError().constData());
        return -1;
    }
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = runCount(argc, argv, 3);
    const double timeouts = kSilentStations * kTimeoutSeconds;
    std::vector<double> results;
    for (int i = 0; i < runs; ++i) {
        const double seconds = sweepOnce();
        if (seconds < 0)
            return 1;
        results.push_back(seconds);
        std::printf("scan 00-31, station 05 alone: %.3f s = %.3f x the %d timeouts of %.0f ms\n",
                    seconds, seconds / timeouts, kSilentStations, kTimeoutSeconds * 1000);
    }
    const double middle = median(results);
    std::printf("median of %d: %.3f s = %.3f x the timeouts (goal: at most %.2f x)\n", runs, middle,
                middle / timeouts, kGoal);
    return 0;
}
