// transfer_bench: the continuous read end to end, through the real window and serial port
// against the inverter simulator on a pseudo-terminal.
//  1. A complete read with the simulator pacing its answers at 4800 and at 19200 baud: the time
//     against the line time (every byte of the 201 requests and replies at 9 bits a character,
//     plus the simulator's reply delay per answer), and the program's CPU time during the read,
//     with the window shown and, for comparison, hidden.
//  2. 50 complete reads without pacing, timing every append to the receive log: an append once
//     the log holds 10,050 lines against the appends of the first read.
// Usage: transfer_bench [REPLY_DELAY_MS]   (default 10, the inverter's shortest waiting time)

#include "simulator_line_time.h"
#include "support/simulator_rig.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

constexpr int kLogReads = 50;

// The real window, timing each append to the receive log.
class TimedQtView : public RecordingQtView {
public:
    std::vector<qint64> appendNs;

    void appendLog(const QString& text) override
    {
        QElapsedTimer timer;
        timer.start();
        RecordingQtView::appendLog(text);
        appendNs.push_back(timer.nsecsElapsed());
    }
};

using BenchRig = BasicSimulatorRig<TimedQtView>;

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

bool completeRead(BenchRig& rig)
{
    rig.view.messages.clear();
    rig.view.click("cmdReadData");
    return rig.view.messages == QStringList{QStringLiteral("読み出し完了")};
}

bool pacedRead(int baud, int replyDelayMs, bool windowShown)
{
    BenchRig rig({QStringLiteral("--baud"), QString::number(baud), QStringLiteral("--reply-delay"),
                  QString::number(replyDelayMs)});
    if (windowShown)
        rig.view.show();
    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds();
    wall.start();
    const bool complete = completeRead(rig);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuBefore;
    rig.inverter.finish(); // flushes its frame log
    if (!complete) {
        std::fprintf(stderr, "transfer_bench: the read at %d baud did not complete\n", baud);
        return false;
    }
    const LineCount line = lineCount(rig.inverter.frameLogPath());
    const double delays = line.answers * replyDelayMs / 1000.0;
    const double limit = double(line.bytes) * kBitsPerCharacter / baud + delays;
    // The pseudo-terminal passes the requests on at once; only the answers are paced.
    const double answersAlone = double(line.answerBytes) * kBitsPerCharacter / baud + delays;
    std::printf("%5d baud, window %s:\n", baud, windowShown ? "shown" : "hidden");
    std::printf(
        "            read %.3f s, line time %.3f s (%lld bytes, %d answers x %d ms): %.3f x "
        "(goal: at most 1.02 x)\n",
        seconds, limit, static_cast<long long>(line.bytes), line.answers, replyDelayMs,
        seconds / limit);
    std::printf("            paced answers alone %.3f s: %.3f x\n", answersAlone,
                seconds / answersAlone);
    std::printf("            CPU %.3f s = %.2f %% of the read (goal: under 3 %%)\n", cpu,
                100.0 * cpu / seconds);
    return true;
}

double medianUs(std::vector<qint64> values)
{
    std::sort(values.begin(), values.end());
    return double(values[values.size() / 2]) / 1e3;
}

bool logAppends()
{
    BenchRig rig({});
    rig.view.show();
    std::vector<qint64> firstRead;
    QElapsedTimer wall;
    wall.start();
    for (int read = 1; read <= kLogReads; ++read) {
        rig.view.appendNs.clear();
        if (!completeRead(rig)) {
            std::fprintf(stderr, "transfer_bench: read %d did not complete\n", read);
            return false;
        }
        if (read == 1)
            firstRead = rig.view.appendNs;
    }
    const double readMs = double(wall.nsecsElapsed()) / 1e6 / kLogReads;
    std::printf(
        "unpaced reads: %.1f ms per read of 201 exchanges (%.3f ms per exchange), window shown\n",
        readMs, readMs / 201);
    const double first = medianUs(firstRead);
    const double last = medianUs(rig.view.appendNs);
    const qsizetype lines = rig.view.text(TextBox::ReceiveLog).count(QLatin1Char('\n'));
    std::printf(
        "log append: median %.1f us in the first read, %.1f us in read %d with the log at %lld "
        "lines: %.2f x (goal: within 2 x)\n",
        first, last, kLogReads, static_cast<long long>(lines), last / first);
    std::printf("            very first append %.1f us, very last %.1f us\n",
                double(firstRead.front()) / 1e3, double(rig.view.appendNs.back()) / 1e3);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int replyDelayMs = argc > 1 ? std::atoi(argv[1]) : 10;
    if (!SimulatedInverter({}).isReady()) {
        std::fprintf(stderr, "transfer_bench: the simulator did not start\n");
        return 1;
    }
    // Shown, the window repaints after every exchange; hidden gives the cost without painting.
    bool ok = true;
    for (const int baud : {4800, 19200})
        for (const bool shown : {true, false})
            ok = ok && pacedRead(baud, replyDelayMs, shown);
    ok = ok && logAppends();
    return ok ? 0 : 1;
}
