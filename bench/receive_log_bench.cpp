// Receive-log benchmark: how long the window is held by one long reply line without a break.
//  1. One line of 1 KiB, 64 KiB and 1 MiB appended in one go to the log box of the real window,
//     shown offscreen: the append with its insertion into the document (which the window makes
//     at once outside a transfer), and that with the repaint.
//  2. The largest of those lengths arriving 1 KiB at a time without a line end: the slowest
//     single append with its repaint.
// Usage: receive_log_bench [RUNS] [LARGEST_KIB]   (defaults 5 and 1024)

#include "platform/qt/qt_view.h"
#include "platform/qt/receive_log_box.h"
#include "run_timing.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace tandrel;

namespace {

constexpr double kGoalMs = 100;
constexpr qsizetype kChunk = 1024;

// A reply line's worth of characters without a space or a line end.
QString unbrokenLine(qsizetype length)
{
    static const QString digits = QStringLiteral("0123456789ABCDEF");
    QString line;
    line.reserve(length);
    while (line.size() < length)
        line += digits;
    line.truncate(length);
    return line;
}

// The shown window with a few ordinary lines in its log.
struct ShownLog {
    QtView view;
    ReceiveLogBox* box;

    ShownLog() : box(view.findChild<ReceiveLogBox*>(QStringLiteral("txtRecieveData")))
    {
        view.show();
        for (int n = 0; n < 20; ++n)
            box->append(QStringLiteral("Pr.%1 = 0100\r\n").arg(n));
        box->insertPending();
        QCoreApplication::processEvents();
        view.repaint();
    }

    // Milliseconds of an append with the repaint it leads to; `appendMs` of the append with its
    // insertion alone.
    double appendAndPaint(const QString& text, double& appendMs)
    {
        QElapsedTimer timer;
        timer.start();
        box->append(text);
        box->insertPending();
        appendMs = double(timer.nsecsElapsed()) / 1e6;
        box->viewport()->repaint();
        QCoreApplication::processEvents();
        return double(timer.nsecsElapsed()) / 1e6;
    }
};

void oneLine(qsizetype length, int runs)
{
    const QString text = QStringLiteral("Pr.0 = ") + unbrokenLine(length) + QStringLiteral("\r\n");
    std::vector<double> appends;
    const Timing total = timeRuns(runs, [&] {
        ShownLog log;
        double appendMs = 0;
        log.appendAndPaint(text, appendMs);
        appends.push_back(appendMs);
    });
    std::sort(appends.begin(), appends.end());
    std::printf(
        "one line of %5lld KiB: append %9.2f ms, with repaint median %9.2f ms, slowest %9.2f ms "
        "(goal: under %.0f ms)\n",
        static_cast<long long>(length / 1024), appends[appends.size() / 2], total.median,
        total.slowest, kGoalMs);
}

void chunkedLine(qsizetype length)
{
    ShownLog log;
    const QString chunk = unbrokenLine(kChunk);
    double slowest = 0;
    QElapsedTimer wall;
    wall.start();
    for (qsizetype sent = 0; sent < length; sent += kChunk) {
        double appendMs = 0;
        slowest = std::max(slowest, log.appendAndPaint(chunk, appendMs));
    }
    std::printf("%lld KiB in 1 KiB appends without a line end: slowest append with repaint %.2f "
                "ms, all %.1f ms "
                "(goal: under %.0f ms each)\n",
                static_cast<long long>(length / 1024), slowest, double(wall.nsecsElapsed()) / 1e6,
                kGoalMs);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int runs = runCount(argc, argv, 5);
    const qsizetype largest =
        (argc > 2 ? QString::fromLocal8Bit(argv[2]).toLongLong() : 1024) * 1024;
    for (const qsizetype length : {qsizetype(1) << 10, qsizetype(64) << 10, qsizetype(1024) << 10})
        if (length <= largest)
            oneLine(length, runs);
    chunkedLine(std::min(largest, qsizetype(1024) << 10));
    return 0;
}
