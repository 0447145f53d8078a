#pragma once

// The progress of a command on the line on standard error, redrawn in place on one line: only
// when standard error is a terminal (a log file or a pipe gets nothing) and not with --quiet. It
// says what the command does (reading, writing, verifying), at which station of how many, how
// many parameters of the station's set are done (the count a stop reports), and, once it can be
// estimated, the time the command has left. The line is cut to the terminal's width, so that it
// never wraps onto a second line; a terminal without ANSI escapes (an older Windows console) gets
// the same line, its end cleared with spaces.

#include <QElapsedTimer>
#include <QString>

namespace tandrel::cli {

class ProgressBar {
public:
    enum class Phase { Reading, Writing, Verifying };

    explicit ProgressBar(bool quiet);
    ~ProgressBar() { clear(); }

    // Whether show() draws anything.
    bool drawn() const { return m_enabled; }
    // The command works through `count` stations and is at the `index`th, counted from 1; the
    // time left then counts the stations still to come as taking as long as this one.
    void setStationOf(int index, int count);
    // A read is a read back of what was just written while this is set.
    void setVerifying(bool verifying) { m_verifying = verifying; }

    // `done` of the `total` parameters of `station` are carried out; `what` is on its way. A run
    // begins with `done` 0.
    void show(bool writing, int done, int total, const QString& what, const QString& station);
    // Takes the bar off the line, so that a message that follows starts at its beginning.
    void clear();

private:
    bool m_enabled;
    bool m_escapes; // the terminal takes "\033[K"
    bool m_shown = false;
    bool m_verifying = false;
    int m_stationIndex = 1;
    int m_stations = 1;
    QElapsedTimer m_run; // since the first request of the run drawn
};

} // namespace tandrel::cli
