// read: one station's parameters into a parameter file.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"

#include "english/param_file_english.h"
#include "link/inverter_link.h"
#include "store/file_replacement.h"
#include "store/param_file_writer.h"

#include <QFileInfo>

namespace tandrel::cli {

namespace {

const char* const kHelp =
    "usage: tandrel-cli read --port DEV --station NN -o FILE.mdb [options]\n"
    "Reads every parameter of station NN with the same 201 requests, in the same order, as the\n"
    "window's continuous read, and writes them to FILE.mdb with the rows the window's save\n"
    "writes. Every reply's form, sum check and station number are checked; the first that fails,\n"
    "a NAK or a missing reply ends the read, and then no file is written or replaced. FILE.mdb is\n"
    "replaced only once the new file is complete, and only when it is a regular file or a link to\n"
    "one: a folder, FIFO, device or socket is refused before the read.\n"
    "  --station NN        the station number, two digits\n"
    "  -o, --output FILE   the parameter file to write\n"
    "%1"
    "Exit status: 0 read and written, 1 the file could not be written, 2 wrong usage, 3 the port\n"
    "or the line failed.\n";

} // namespace

// Whatever can be refused without the line (options, station number, target path) is checked
// before `Line` is constructed and thrown as a UsageError. Failures after that are printed and
// returned as an exit code.
int readCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption output(QStringList{QStringLiteral("o"), QStringLiteral("output")},
                                    QString(), QStringLiteral("FILE"));
    // Filled in before parseCommand, which gets the finished text; `kHelp` itself still holds the
    // bare "%1".
    const QString help = QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp));
    if (!parseCommand(parser, arguments,
                      option::line() << option::station() << output
                                     << option::timeout(InverterLink::kReplyTimeout),
                      help))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("read takes no arguments besides its options")};
    // The value is looked up by the option's own first name, so the lookup follows if the option
    // is renamed. The literal "--station" beside it does not.
    const QString station =
        stationNumber(parser.value(option::station().names().first()), QStringLiteral("--station"));
    const QString path = parser.value(output);
    if (path.isEmpty())
        throw UsageError{QStringLiteral("-o FILE.mdb is needed")};
    // Found out before the read rather than after it.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw UsageError{QStringLiteral("%1: no such folder").arg(QFileInfo(path).absolutePath())};
    if (const std::optional<FileFailure> refusal = replacementRefusal(path))
        throw UsageError{
            QStringLiteral("cannot write %1: %2").arg(path, english::fileFailureText(*refusal))};

    // An empty failure() is the condition for going on to session(), so keep this test ahead of
    // the run.
    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    // The run fills this table as replies come in. If it ends early, the values read so far are
    // dropped with the table: the return on failure comes before writeParamFile, so an existing
    // FILE.mdb keeps its contents.
    auto values = std::make_unique<ValueTable>();
    const Outcome outcome =
        line.session().run(readPlan(), LineSession::Direction::Read, station, *values);
    if (!outcome.done()) {
        console.error(outcome.message + QStringLiteral("; no file written"));
        return failureExit(outcome);
    }
    if (const std::optional<SaveFailure> failure = writeParamFile(path, *values, station)) {
        console.error(
            QStringLiteral("cannot write %1: %2").arg(path, english::saveFailureText(*failure)));
        // The station was read in full and only the file is missing, so this is kept apart from
        // the status of a failed line.
        return kDifferent;
    }
    console.info(QStringLiteral("station %1 read into %2").arg(station, path));
    return kDone;
}

} // namespace tandrel::cli
