#include "progress_bar.h"

#include "error_terminal.h"

#include "cli_model/shown_text.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tandrel::cli {

namespace {

constexpr int kBarWidth = 30;
constexpr int kAssumedColumns = 80;

// The terminal's width as it tells it, else $COLUMNS, else 80. Asked at each redraw, so that a
// resized window is followed.
int terminalWidth()
{
    if (const int columns = error_terminal::columns(); columns > 0)
        return columns;
    bool ok = false;
    const int columns = qEnvironmentVariableIntValue("COLUMNS", &ok);
    return ok && columns > 0 ? columns : kAssumedColumns;
}

const char* phaseWord(ProgressBar::Phase phase)
{
    switch (phase) {
    case ProgressBar::Phase::Reading: return "reading";
    case ProgressBar::Phase::Writing: return "writing";
    case ProgressBar::Phase::Verifying: return "verifying";
    }
    return "";
}

// An estimate from fewer parameters, or from a shorter time, jumps about too much to help.
constexpr int kParametersBeforeEstimate = 5;
constexpr qint64 kMillisecondsBeforeEstimate = 1000;

// "1:05 left", or nothing while no estimate can be made.
QString timeLeft(qint64 elapsedMs, int done, int total, int stationsAfter)
{
    if (done < kParametersBeforeEstimate || elapsedMs < kMillisecondsBeforeEstimate)
        return {};
    const double remaining = double(total - done) + double(stationsAfter) * total;
    const auto seconds = qint64(std::ceil(double(elapsedMs) / done * remaining / 1000.0));
    return QStringLiteral("%1:%2 left")
        .arg(seconds / 60)
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

struct ProgressState {
    ProgressBar::Phase phase;
    QString station;
    int stationIndex;
    int stations;
    int done;
    int total;
    QString left; // the time left, or nothing
    QString what;
};

// The line for a terminal of `columns` columns: it takes at most columns - 1 of them, as a line
// that fills the last column makes some terminals wrap. What is on its way comes last, so that a
// narrow terminal cuts it first.
QString progressLine(const ProgressState& state, int columns)
{
    const int width = std::clamp(columns / 5, 1, kBarWidth);
    const int filled =
        state.total > 0 ? std::clamp(state.done, 0, state.total) * width / state.total : 0;
    const QString bar =
        QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('.'));
    QString line =
        QStringLiteral("%1 station %2").arg(QLatin1String(phaseWord(state.phase)), state.station);
    if (state.stations > 1)
        line += QStringLiteral(" (%1 of %2)").arg(state.stationIndex).arg(state.stations);
    line += QStringLiteral(" [%1] %2/%3 parameters").arg(bar).arg(state.done).arg(state.total);
    if (!state.left.isEmpty())
        line += QStringLiteral(", ") + state.left;
    line += QStringLiteral(": ") + state.what;
    return fitToColumns(line, columns - 1);
}

} // namespace

ProgressBar::ProgressBar(bool quiet)
    : m_enabled(!quiet && error_terminal::isTerminal()),
      m_escapes(m_enabled && error_terminal::takeEscapes())
{
}

void ProgressBar::setStationOf(int index, int count)
{
    m_stationIndex = index;
    m_stations = count;
}

void ProgressBar::show(bool writing, int done, int total, const QString& what,
                       const QString& station)
{
    if (!m_enabled || total <= 0)
        return;
    if (done == 0 || !m_run.isValid())
        m_run.start();
    const Phase phase = writing ? Phase::Writing : m_verifying ? Phase::Verifying : Phase::Reading;
    const ProgressState state{phase,
                              station,
                              m_stationIndex,
                              m_stations,
                              done,
                              total,
                              timeLeft(m_run.elapsed(), done, total, m_stations - m_stationIndex),
                              what};
    const int columns = terminalWidth();
    const QString text = progressLine(state, columns);
    // What a longer earlier line left to the right is cleared: by "\033[K", or on a terminal
    // without escapes by spaces to the line's end.
    const QString rest = m_escapes ? QStringLiteral("\033[K")
                                   : QString(columns - 1 - terminalColumns(text), QLatin1Char(' '));
    std::fputs(('\r' + text + rest).toUtf8().constData(), stderr);
    std::fflush(stderr);
    m_shown = true;
}

void ProgressBar::clear()
{
    if (!m_shown)
        return;
    const QString blank = m_escapes ? QStringLiteral("\033[K")
                                    : QString(terminalWidth() - 1, QLatin1Char(' ')) + '\r';
    std::fputs(('\r' + blank).toUtf8().constData(), stderr);
    std::fflush(stderr);
    m_shown = false;
}

} // namespace tandrel::cli
