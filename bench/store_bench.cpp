// Times the save and the open of the largest parameter file (310 rows) through the window's own
// handlers, as a click of "保存" and of "開く" runs them, on fake widgets and dialog: building the
// rows from the value table, writing the file beside the chosen one and renaming it into place;
// reading and checking the file whole, filling the value table and the receive log.
// Prints the median and the slowest of repeated runs in milliseconds. Usage: store_bench [RUNS]

#include "model/param_catalogue.h"
#include "run_timing.h"
#include "support/window_on_fakes.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tandrel;
using namespace tandrel::testing;

namespace {

constexpr int defaultRuns = 50;

// Every cell of the catalogue's ranges holds a six-character value: 310 rows.
void fillEverySavedCell(ValueTable& values)
{
    for (const CatalogueRange& range : catalogueRanges())
        for (int number = range.first; number <= range.last; ++number)
            values.set(number, range.linkRange,
                       QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0')));
}

// Whether a step showed this one message, or none when it is empty.
bool showedOnly(const FakeView& view, const QString& message)
{
    return message.isEmpty()
               ? view.messages.isEmpty()
               : view.messages.size() == 1 && view.messages.constFirst().text == message;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const int runs = runCount(argc, argv, defaultRuns);
    const QTemporaryDir dir;
    const QString path = scratchDatabasePath(dir);

    WindowOnFakes saving;
    fillEverySavedCell(saving.window.values());
    saving.view.setText(TextBox::Station, QStringLiteral("01"));
    bool failed = false;
    const Timing save = timeRuns(runs, [&] {
        saving.view.messages.clear();
        saving.dialog.answers = {path};
        saving.view.click(Button::Save);
        failed |= !showedOnly(saving.view, QStringLiteral("保存完了"));
    });

    // Each open goes to a fresh window, as after a start of the program.
    std::size_t logLines = 0;
    const Timing open = timeRuns(runs, [&] {
        auto opening = std::make_unique<WindowOnFakes>();
        opening->dialog.answers = {path};
        opening->view.click(Button::Open);
        failed |= !showedOnly(opening->view, QString());
        logLines = std::size_t(opening->view.text(TextBox::ReceiveLog).count(QLatin1Char('\n')));
    });

    if (failed || logLines != 310) {
        std::fprintf(stderr, "a save or an open did not complete (%zu values listed)\n", logLines);
        return 1;
    }
    std::printf("save of 310 rows: %.2f ms median, %.2f ms slowest of %d (goal under 20 ms)\n",
                save.median, save.slowest, runs);
    std::printf("open of 310 rows: %.2f ms median, %.2f ms slowest of %d (goal under 20 ms)\n",
                open.median, open.slowest, runs);
    return 0;
}
