#include "progress_bar.h"

#include "cli_model/shown_text.h"

#include <QByteArray>

#include <algorithm>
#include <cstdio>

#include <sys/ioctl.h>
#include <unistd.h>

namespace tandrel::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr int kAssumedColumns = 80;

// The terminal's width as it tells it, else $COLUMNS, else 80. Asked at each redraw, so that a
// resized window is followed.
int terminalWidth()
{
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : kAssumedColumns;
}

// The bar's line for a terminal of `columns` columns: it takes at most columns - 1 of them, as a
// line that fills the last column makes some terminals wrap.
QString progressLine(int done, int total, const QString& what, const QString& station, int columns)
{
    // A narrow terminal gets a shorter bar, so that the count still shows.
    const int width = std::clamp(columns / 4, 1, kBarWidth);
    const int filled = total > 0 ? std::clamp(done, 0, total) * width / total : 0;
    const QString bar =
        QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('.'));
    return fitToColumns(QStringLiteral("[%1] %2/%3 station %4 %5")
                            .arg(bar, QString::number(done), QString::number(total), station, what),
                        columns - 1);
}

} // namespace

ProgressBar::ProgressBar(bool quiet) : m_enabled(!quiet && ::isatty(STDERR_FILENO)) {}

void ProgressBar::show(int done, int total, const QString& what, const QString& station)
{
    if (!m_enabled || total <= 0)
        return;
    // "\033[K" clears what a longer earlier line left to the right.
    const QByteArray line = ('\r' + progressLine(done, total, what, station, terminalWidth())
                             + QStringLiteral("\033[K"))
                                .toUtf8();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
    m_shown = true;
}

void ProgressBar::clear()
{
    if (!m_shown)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_shown = false;
}

} // namespace tandrel::cli
