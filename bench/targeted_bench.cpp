// targeted_bench: tandrel-cli's targeted changes on a line of eight simulated drives, their
// replies paced at 4800 baud: the frames and time of `set` of two parameters with --verify; of
// `restore --changed-only` where one parameter differs on each station, against a full
// `restore`; and the time of a read of a clean line with --retries 2 against --retries 0.
// Usage: targeted_bench [RUNS]   (default 3; the medians are printed)

#include "run_timing.h"

#include "cli/cli_programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace tandrel::testing;

namespace {

struct Measure {
    double seconds = -1; // negative when the command failed
    qsizetype frames = 0;
};

SimulatedInverter::Stations eightStations(const SimulatedInverter::Values& values)
{
    SimulatedInverter::Stations stations;
    for (int n = 1; n <= 8; ++n)
        stations[QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))] = values;
    return stations;
}

// `arguments` with --port of a fresh line of `stations`, timed, and the frames it sent.
Measure measure(const SimulatedInverter::Stations& stations, const QStringList& arguments)
{
    SimulatedInverter bus({"--baud", "4800"}, stations);
    if (!bus.isReady())
        return {};
    QElapsedTimer wall;
    wall.start();
    const ProgramRun run = cli(QStringList(arguments) << "--port" << bus.devicePath());
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    if (run.exitCode != 0) {
        std::fprintf(stderr, "targeted_bench: %s failed: %s\n",
                     qPrintable(arguments.join(QLatin1Char(' '))), qPrintable(failure(run)));
        return {};
    }
    return {seconds, requestsReceived(bus).size()};
}

// The median of `runs` measures, or a failed one.
template <typename Work> Measure medianOf(int runs, Work&& work)
{
    std::vector<double> seconds;
    qsizetype frames = 0;
    for (int i = 0; i < runs; ++i) {
        const Measure one = work();
        if (one.seconds < 0)
            return {};
        seconds.push_back(one.seconds);
        frames = one.frames;
    }
    return {median(seconds), frames};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = runCount(argc, argv, 3);
    const SimulatedInverter::Values seeded = seededValues();
    const SimulatedInverter::Stations line = eightStations(seeded);

    const Measure set = medianOf(runs, [&] {
        return measure(line, {"set", "--stations", "01-08", "7=0123", "8=0456", "--verify"});
    });
    if (set.seconds < 0)
        return 1;
    std::printf(
        "set of 2 parameters on 8 stations with --verify: %lld frames (at most 8 x (1 + 2 + "
        "2) = 40), %.3f s\n",
        static_cast<long long>(set.frames), set.seconds);

    // Each station's file differs from the drive in one parameter of its own.
    QTemporaryDir dir;
    int differing = 0;
    for (auto station = line.begin(); station != line.end(); ++station) {
        SimulatedInverter::Values values = seeded;
        const QPair<int, int> cell{0, 1 + differing++};
        values[cell] = QString::asprintf("%04X", values.value(cell).toUInt(nullptr, 16) ^ 0x0101);
        writeFile(dir.filePath(QStringLiteral("station-%1.mdb").arg(station.key())), values);
    }
    const Measure full = medianOf(runs, [&] {
        return measure(line, {"restore", "--dir", dir.path()});
    });
    const Measure changed = medianOf(runs, [&] {
        return measure(line, {"restore", "--dir", dir.path(), "--changed-only"});
    });
    if (full.seconds < 0 || changed.seconds < 0)
        return 1;
    std::printf("restore of 8 stations, 1 parameter differing on each: full %lld frames, %.3f s; "
                "--changed-only %lld frames, %.3f s; ratio %.2f (frames %.2f)\n",
                static_cast<long long>(full.frames), full.seconds,
                static_cast<long long>(changed.frames), changed.seconds,
                changed.seconds / full.seconds, double(changed.frames) / double(full.frames));

    // A clean line: the retries cost nothing until a reply goes missing. Alternated, so that a
    // slower stretch of the machine falls on both.
    const SimulatedInverter::Stations one{{QStringLiteral("01"), seeded}};
    std::vector<double> withRetries;
    std::vector<double> without;
    QTemporaryDir out;
    for (int i = 0; i < runs * 2; ++i) {
        const QString retries = i % 2 == 0 ? QStringLiteral("2") : QStringLiteral("0");
        const Measure read = measure(one, {"read", "--station", "01", "-o",
                                           out.filePath(QStringLiteral("read-%1.mdb").arg(i)),
                                           "--retries", retries});
        if (read.seconds < 0)
            return 1;
        (i % 2 == 0 ? withRetries : without).push_back(read.seconds);
    }
    std::printf("read of a clean line (201 frames): --retries 2 %.3f s, --retries 0 %.3f s "
                "(difference %+.1f %%; goal: within noise)\n",
                median(withRetries), median(without),
                100 * (median(withRetries) - median(without)) / median(without));
    return 0;
}
