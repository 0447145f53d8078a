#pragma once

// The options that tandrel-cli's commands share, and their reading.

#include "console.h"
#include "frame_log.h"
#include "line_session.h"
#include "progress_bar.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace tandrel::cli {

// A command line that cannot be followed: exit status 2 with the message.
struct UsageError {
    QString message;
    QStringList moreMessages = {}; // further faults of the same input, each on a line of its own
};

namespace option {
QCommandLineOption port();
QCommandLineOption station();
QCommandLineOption stations(const QString& defaultList = {});
// --timeout-ms MS; without it, a timeout that fits the line (link/line_timing.h).
QCommandLineOption timeout();
QCommandLineOption keepGoing();
// --baud, --parity, --data-bits, --stop-bits with the window's defaults, --quiet and --log.
QList<QCommandLineOption> line();
} // namespace option

// The help text of every line option, for the commands' --help.
extern const char* const kLineOptionsHelp;
// The help text of --keep-going, for the commands that read stations into files.
extern const char* const kKeepGoingHelp;
// What a signal does to a command on the line, for the commands' --help.
extern const char* const kStopHelp;

// Parses the command's arguments (those after its name) with `options` and --help. False when
// --help was asked for: `help` has then been printed. Throws UsageError, also for a --baud rate
// that the help does not list.
bool parseCommand(QCommandLineParser& parser, const QStringList& arguments,
                  const QList<QCommandLineOption>& options, const QString& help);

// A station number from 0 to 31, given with one digit or two, as two digits. Throws UsageError.
QString stationNumber(const QString& text, const QString& option);
// "01,02,05", "00-31" or both mixed, in the order given, each once. Throws UsageError.
QStringList stationList(const QString& text, const QString& option);

// The exit status of a transfer that did not end as done: 1 when the log failed, else 3.
int failureExit(const CommandOutcome& outcome);

// The log, the progress bar and the open line of a command that talks to inverters.
class Line {
public:
    // Opens the log and `device` with the line settings of the parsed options, and from then on
    // catches the signals that ask for a stop (stop_signals.h). Throws UsageError for wrong
    // settings or a log that cannot be written; failure() says why the port cannot be used.
    Line(const QCommandLineParser& parser, const QString& device);

    // The port's failure, or nothing when it is open.
    const QString& failure() const { return m_failure; }
    LineSession& session() { return *m_session; }
    const QString& device() const { return m_device; }

private:
    QString m_device;
    FrameLog m_log;
    ProgressBar m_progress;
    std::unique_ptr<LineSession> m_session;
    QString m_failure;
};

} // namespace tandrel::cli
