// transfer_bench: the continuous read end to end, through the real window and serial port
// against the inverter simulator on a pseudo-terminal.
//  1. A complete read with the simulator pacing its replies at 4800 and at 19200 baud, in
//     alternation with the bare client (bare_client.cpp), once by the shipped program
//     (build/tandrel as its own process, on the Qt platform of QT_QPA_PLATFORM, offscreen when
//     unset; the preloaded window_driver.cpp clicks for the operator) and once by a copy of the
//     window shown in this process: the medians over the rounds of the turnaround from a reply's
//     line feed to the next frame (median, 90th percentile and first exchange) as the excess over
//     the bare client's, the read's span and CPU against the bare client's, the allocations per
//     exchange and the read's time on a half-duplex line against that line's time, all as the frame
//     probe sees them from inside each program (bare_client_rounds.h).
//  2. 50 complete reads without pacing, timing every append to the receive log with its insertion
//     into the document, made at once here: an append once the log holds 10,050 lines against
//     the appends of the first read.
// The program runs itself again with the frame probe (frame_probe.cpp) preloaded.
// Usage: transfer_bench [ROUNDS] [REPLY_DELAY_MS] [CHUNK]
//        (default 7 rounds, no reply delay, replies a character at a time)

#include "bare_client_rounds.h"
#include "platform/qt/receive_log_box.h"
#include "support/simulator_rig.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

constexpr int kLogReads = 50;
const QString kWindowDriver = QStringLiteral(TANDREL_BUILD_DIR "/libwindow_driver.so");

// The real window, timing each append to the receive log once told to, the append's insertion
// into the document made at once (during a read the window makes it at its next tick).
class TimedQtView : public RecordingQtView {
public:
    std::vector<qint64> appendNs;
    bool timeAppends = false;

    void appendLog(const QString& text) override
    {
        if (!timeAppends) {
            RecordingQtView::appendLog(text);
            return;
        }
        QElapsedTimer timer;
        timer.start();
        RecordingQtView::appendLog(text);
        m_log->insertPending();
        appendNs.push_back(timer.nsecsElapsed());
    }

private:
    ReceiveLogBox* m_log = findChild<ReceiveLogBox*>(QStringLiteral("txtRecieveData"));
};

using BenchRig = BasicSimulatorRig<TimedQtView>;

bool completeRead(BenchRig& rig)
{
    rig.view.messages.clear();
    rig.view.click("cmdReadData");
    return rig.view.messages == QStringList{QStringLiteral("読み出し完了")};
}

using TakeProbeFigures = void (*)(const char* path);

TakeProbeFigures probeInThisProcess()
{
    return reinterpret_cast<TakeProbeFigures>(::dlsym(RTLD_DEFAULT, "frame_probe_take"));
}

bool windowRound(const bench::Pacing& pacing, bench::Round& round)
{
    BenchRig rig(bench::simulatorOptions(pacing));
    rig.view.show();
    QTemporaryDir dir;
    const QByteArray reportPath = dir.filePath(QStringLiteral("probe.txt")).toLocal8Bit();
    probeInThisProcess()(reportPath.constData()); // starts afresh
    QElapsedTimer wall;
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    wall.start();
    const bool complete = completeRead(rig);
    round.seconds = double(wall.nsecsElapsed()) / 1e9;
    round.cpu = cpuSeconds(RUSAGE_SELF) - cpuBefore;
    probeInThisProcess()(reportPath.constData());
    rig.inverter.finish(); // flushes its frame log
    if (!complete) {
        std::fprintf(stderr, "transfer_bench: the read at %d baud did not complete\n", pacing.baud);
        return false;
    }
    bench::countLine(rig.inverter, pacing, round);
    return bench::readProbeReport(QString::fromLocal8Bit(reportPath), round);
}

// The shipped program from its start to its end after the read, its Com1 the simulator's device,
// with a settings file of its own.
bool shippedWindowRound(const bench::Pacing& pacing, bench::Round& round)
{
    QTemporaryDir config;
    return bench::programRound(
        QStringLiteral(TANDREL_BUILD_DIR "/tandrel"), [](const QString&) { return QStringList{}; },
        pacing, round,
        [&config](QProcessEnvironment& environment, const QString& device) {
            environment.insert(QStringLiteral("LD_PRELOAD"),
                               bench::kFrameProbe + QLatin1Char(':') + kWindowDriver);
            environment.insert(QStringLiteral("TANDREL_COM1"), device);
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
            if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
                environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        });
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
    rig.view.timeAppends = true;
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
    // The probe watches this process's own line; the programs it starts get it from their
    // environment when they are to be watched.
    if (!probeInThisProcess()) {
        ::setenv("LD_PRELOAD", qPrintable(bench::kFrameProbe), 1);
        ::execv("/proc/self/exe", argv);
        std::perror("transfer_bench: cannot run itself with the frame probe");
        return 1;
    }
    ::unsetenv("LD_PRELOAD");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    if (!SimulatedInverter({}).isReady()) {
        std::fprintf(stderr, "transfer_bench: the simulator did not start\n");
        return 1;
    }
    const bench::Goals goals{30, 1.015, 3, 0};
    bool ok = true;
    for (const int baud : {4800, 19200}) {
        const bench::Pacing pacing = bench::pacingOf(argc, argv, baud);
        ok = ok
             && bench::compareWithBareClient(
                 "shipped window", rounds, pacing, goals,
                 [&](bench::Round& round) { return shippedWindowRound(pacing, round); })
             && bench::compareWithBareClient(
                 "window in this process", rounds, pacing, goals,
                 [&](bench::Round& round) { return windowRound(pacing, round); });
    }
    ok = ok && logAppends();
    return ok ? 0 : 1;
}
