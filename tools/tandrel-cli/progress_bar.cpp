#include "progress_bar.h"

#include <cstdio>

#include <unistd.h>

namespace tandrel::cli {

namespace {

constexpr int kBarWidth = 30;

} // namespace

ProgressBar::ProgressBar(bool quiet) : m_enabled(!quiet && ::isatty(STDERR_FILENO)) {}

void ProgressBar::show(int done, int total, const QString& what, const QString& station)
{
    if (!m_enabled || total <= 0)
        return;
    const int filled = done * kBarWidth / total;
    const QString bar =
        QString(filled, QLatin1Char('#')) + QString(kBarWidth - filled, QLatin1Char('.'));
    // "\033[K" clears what a longer earlier line left to the right.
    const QString line = QStringLiteral("\r[%1] %2/%3 station %4 %5\033[K")
                             .arg(bar)
                             .arg(done)
                             .arg(total)
                             .arg(station, what);
    std::fputs(line.toUtf8().constData(), stderr);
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
