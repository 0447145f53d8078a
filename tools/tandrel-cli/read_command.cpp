// read: one station's parameters into a parameter file.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "output_places.h"
#include "retry_rule.h"
#include "station_read.h"
#include "stop_signals.h"

#include "link/inverter_link.h"

namespace tandrel::cli {

namespace {

// The markers are out of number order on purpose: %2, the help of --keep-going, is printed before
// %1, the line options. The numbers follow the order of the arguments in readCommand().
const char* const kHelp =
    "usage: tandrel-cli read --port DEV --station NN -o FILE [--keep-going] [options]\n"
    "Reads every parameter of station NN with the same 201 requests, in the same order, as the\n"
    "window's continuous read, and writes them to FILE with the rows the window's save writes,\n"
    "in the form its name ends in: .mdb a parameter file, .csv or .json the text of tandrel-file\n"
    "export; another name is refused before the read. A FILE that holds the same rows already\n"
    "is left untouched (\"unchanged\"). Every reply's form, sum check and station number are\n"
    "checked; the first that fails, a NAK or a missing reply ends the read (unless --keep-going),\n"
    "and then no file is written or replaced. Two replies to one request (a second drive set to\n"
    "the same station number) end it so as well, --keep-going or not. FILE is replaced only once\n"
    "the new file is complete, and only when it is a regular file:\n"
    "a symbolic link, which is never followed, a folder, FIFO, device or socket is refused\n"
    "before the read, as is a folder that takes no file; nothing is then sent.\n"
    "  --station NN        the station number, 0 to 31 (1 or 01)\n"
    "  -o, --output FILE   the parameter file to write\n"
    "%2"
    "%1"
    "%3"
    "Exit status: 0 read and written, 1 the file could not be written or (--keep-going)\n"
    "parameters were left out, 2 wrong usage or an output place that cannot be written, 3 the\n"
    "port or the line failed, 128 + N stopped by signal N (130 for SIGINT).\n";

} // namespace

// Goes from usage to output place, port, read and file, each step returning or throwing on
// failure. Nothing is sent until the output place has passed, and no file is written until the
// outcome of the read has been judged.
int readCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QString(), QStringLiteral("FILE"));
    // One arg() call with three texts replaces the markers in a single pass, so a percent sign
    // inside an inserted help text is not taken for a marker, as it could be with chained calls.
    const QString help = QString::fromLatin1(kHelp).arg(
        QLatin1String(kLineOptionsHelp), QLatin1String(kKeepGoingHelp), QLatin1String(kStopHelp));
    if (!parseCommand(parser, arguments,
                      option::line() << option::station() << output << option::keepGoing()
                                     << option::timeout(),
                      help))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("read takes no arguments besides its options")};
    const QString station =
        stationNumber(parser.value(option::station().names().first()), QStringLiteral("--station"));
    const QString path = parser.value(output);
    if (path.isEmpty())
        throw UsageError{QStringLiteral("-o FILE is needed")};
    // Found out before the read rather than after it.
    checkOutputFile(path);

    // A port that cannot be used is told through failure() rather than thrown, so it has to be
    // tested before session() is used.
    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    // readStation() fills this table in memory. A read that stops or fails half way returns before
    // writeStationFile(), so its partial values never reach the file.
    auto values = std::make_unique<ValueTable>();
    const CommandOutcome outcome =
        readStation(line.session(), station, *values, parser.isSet(option::keepGoing()), console);
    // A stop is sorted out before the done() test because it has its own message, with the count
    // read so far, and its own exit status, which tells the signal.
    if (outcome.kind == CommandOutcome::Kind::Stopped) {
        console.error(
            QStringLiteral("stopped: %1; no file written").arg(readCount(outcome, station)));
        return stoppedExitCode();
    }
    if (!outcome.done()) {
        reportFailedRead(console, outcome, QStringLiteral("no file written"));
        return failureExit(outcome);
    }
    // Reached only with a done() outcome, which under --keep-going may still have parameters left
    // out; those are reported after the file is written.
    const SetFileWrite written = writeStationFile(path, *values, station);
    // The station was read, but there is no file to show for it, so this is exit status 1 and not
    // a failure of the line.
    if (!written.failure.isEmpty()) {
        console.error(QStringLiteral("cannot write %1: %2").arg(path, written.failure));
        return kDifferent;
    }
    // The file stays in place although it is incomplete. The message goes out as an error and the
    // exit status is 1, so that a script does not take it for a full set.
    if (!outcome.leftOut.empty()) {
        console.error(QStringLiteral("station %1 read into %2 with %3 of %4 parameters left out")
                          .arg(station, path, QString::number(outcome.leftOut.size()),
                               QString::number(outcome.parameters))
                      + askedAgainTail(line.session().askedAgain()));
        return kDifferent;
    }
    // Both texts take the station as %1 and the path as %2, so a single arg() call serves either
    // of them.
    console.info((written.unchanged ? QStringLiteral("station %1 unchanged in %2")
                                    : QStringLiteral("station %1 read into %2"))
                     .arg(station, path)
                 + askedAgainTail(line.session().askedAgain()));
    return kDone;
}

} // namespace tandrel::cli
