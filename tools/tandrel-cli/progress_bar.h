#pragma once

// The progress of a transfer on standard error, redrawn in place on one line: only when standard
// error is a terminal (a log file or a pipe gets nothing) and not with --quiet. The line is cut to
// the terminal's width, so that it never wraps onto a second line; a terminal without ANSI escapes
// (an older Windows console) gets the same line, its end cleared with spaces.

#include <QString>

namespace tandrel::cli {

class ProgressBar {
public:
    explicit ProgressBar(bool quiet);
    ~ProgressBar() { clear(); }

    // Whether show() draws anything.
    bool drawn() const { return m_enabled; }
    // Request `done` of `total` is on its way.
    void show(int done, int total, const QString& what, const QString& station);
    // Takes the bar off the line, so that a message that follows starts at its beginning.
    void clear();

private:
    bool m_enabled;
    bool m_escapes; // the terminal takes "\033[K"
    bool m_shown = false;
};

} // namespace tandrel::cli
