// link_bench: the link's own cost. 1000 exchanges against the simulator without pacing, timing
// the gap from a reply's line feed reaching the receive handler to the next frame handed to the
// driver; then the CPU time the program uses while it waits ten seconds on a silent inverter.

#include "run_timing.h"

#include "app/window_controller.h"
#include "platform/qt/serial_comm_port.h"
#include "support/fake_file_dialog.h"
#include "support/fake_view.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace tandrel;
using Clock = std::chrono::steady_clock;

namespace {

// Passes everything to the real port and notes when a line feed came in and a frame went out.
class TimedPort : public CommPort {
public:
    explicit TimedPort(CommPort& port) : m_port(port) {}

    // One entry for each frame sent after a line feed was read, in the order sent. A frame with no
    // line feed read since the frame before it adds none.
    std::vector<double> gapsMs;

    PortDevice deviceOf(int number) const override { return m_port.deviceOf(number); }
    void setCommPort(int number) override { m_port.setCommPort(number); }
    int commPort() const override { return m_port.commPort(); }
    void setLineSettings(const LineSettings& settings) override
    {
        m_port.setLineSettings(settings);
    }
    LineSettings lineSettings() const override { return m_port.lineSettings(); }
    void setPortOpen(bool open) override { m_port.setPortOpen(open); }
    bool portOpen() const override { return m_port.portOpen(); }
    void output(const QString& text) override
    {
        // The frame goes out before the clock is read, so the gap includes the time the real
        // port's output call takes.
        m_port.output(text);
        if (m_lineFeedAt) {
            gapsMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - *m_lineFeedAt).count());
            // Cleared once used, so a second frame sent before another line feed comes in is not
            // measured from the old one.
            m_lineFeedAt.reset();
        }
    }
    QString input() override
    {
        // A reply may come in pieces; only a piece holding the line feed sets the time, taken once
        // the real port has handed the text over.
        QString text = m_port.input();
        if (text.contains(QLatin1Char('\n')))
            m_lineFeedAt = Clock::now();
        return text;
    }
    void watch(std::function<void(LineEvent)> handler, PortNotifications wanted) override
    {
        // The handler goes straight to the real port, so its events do not pass through this
        // class; only input() and output() take times.
        m_port.watch(std::move(handler), wanted);
    }

private:
    // Not owned: the wrapped port must outlive this object, which main ensures by declaring it
    // first.
    CommPort& m_port;
    std::optional<Clock::time_point> m_lineFeedAt;
};

// Sorts its own copy and picks the entry nearest to rank p * (n - 1), without interpolating. With
// 1000 values, 0.5 gives index 500 (499.5 + 0.5) and 0.99 gives index 989 (989.51 cut down). The
// values must not be empty, since n - 1 is unsigned.
double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index =
        std::min(values.size() - 1, std::size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("ttySIM"));
    QProcess sim;
    sim.start(QStringLiteral(TANDREL_BUILD_DIR "/inverter-sim"),
              {QStringLiteral("--link"), link, QStringLiteral("--log"),
               dir.filePath(QStringLiteral("sim.log"))});
    // The simulator's first output is taken as the sign that it is up.
    if (!sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "link_bench: the simulator did not start\n");
        return 1;
    }
    qputenv("TANDREL_COM1", link.toLocal8Bit());

    SerialCommPort serial;
    TimedPort port(serial);
    testing::FakeView view;
    testing::FakeFileDialog dialog;
    WindowController window(view, port, dialog);
    window.start();
    if (!port.portOpen()) {
        std::fprintf(stderr, "link_bench: the port did not open\n");
        return 1;
    }

    view.setText(TextBox::Station, QStringLiteral("01"));
    view.setText(TextBox::Request, QStringLiteral("04"));
    window.link().setReplyTarget({4, 0});
    constexpr int kExchanges = 1000;
    const auto start = Clock::now();
    // One more than counted: the first frame has no reply before it.
    for (int i = 0; i <= kExchanges; ++i) {
        if (window.link()
                .exchange(view.text(TextBox::Station), view.text(TextBox::Request),
                          AwaitedReply::Data)
                .result
            != ExchangeResult::Replied) {
            std::fprintf(stderr, "link_bench: exchange %d got no reply\n", i);
            return 1;
        }
    }
    const double totalMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Copied before the silent wait, because the next frame sent would add a gap measured from the
    // last reply's line feed.
    const std::vector<double> gaps = port.gapsMs;

    // Station 02 is not on the line: every exchange waits out its reply timeout.
    view.setText(TextBox::Station, QStringLiteral("02"));
    // RUSAGE_SELF leaves out the simulator, which runs as a child process.
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    const auto waitStart = Clock::now();
    // The time is checked only between exchanges, so the last one may run past ten seconds; the
    // share is therefore taken over the measured wait. For example, 0.05 s of CPU over 10 s is 0.5
    // %.
    while (Clock::now() - waitStart < std::chrono::seconds(10))
        window.link().exchange(view.text(TextBox::Station), view.text(TextBox::Request),
                               AwaitedReply::Data);
    const double waitSeconds = std::chrono::duration<double>(Clock::now() - waitStart).count();
    const double cpuPercent = 100.0 * (cpuSeconds(RUSAGE_SELF) - cpuBefore) / waitSeconds;

    std::printf("exchanges: %zu gaps, %.3f ms per exchange on average\n", gaps.size(),
                totalMs / (kExchanges + 1));
    std::printf("gap from line feed to next frame: median %.3f ms, p99 %.3f ms (goal: median under "
                "0.5 ms)\n",
                percentile(gaps, 0.5), percentile(gaps, 0.99));
    std::printf("CPU during %.1f s of waiting on a silent inverter: %.3f %% of one core (goal: "
                "under 1 %%)\n",
                waitSeconds, cpuPercent);

    sim.terminate();
    // Waits for the simulator to end before the temporary directory with its link and log is
    // removed.
    sim.waitForFinished(5000);
    return 0;
}
