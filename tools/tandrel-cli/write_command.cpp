// write: a parameter file's values into one station, and with --verify read back; with --dry-run
// only what the write would change.

#include "command_line.h"
#include "commands.h"
#include "difference_line.h"
#include "exit_code.h"
#include "parameters_option.h"
#include "station_read.h"
#include "station_write.h"
#include "stop_signals.h"

#include "cli_model/shown_text.h"
#include "link/inverter_link.h"

namespace tandrel::cli {

namespace {

const char* const kHelp =
    "usage: tandrel-cli write FILE --port DEV --station NN [--verify | --dry-run] [options]\n"
    "Writes every value of the parameter file to station NN with the window's continuous write:\n"
    "the same requests in the same order, the file's values only. The file is checked whole\n"
    "before the first frame, and refused with nothing sent when the engine's check finds it\n"
    "damaged (tandrel-file verify), when it holds a text that is no value (a value is four\n"
    "upper-case hexadecimal digits) or a row the write would not send. Each request must be\n"
    "acknowledged; a NAK, a reply that fails its checks or no reply ends the write there.\n"
    "FILE is read in the form its name ends in: .mdb a parameter file, .csv or .json the text\n"
    "of tandrel-file export; another name is refused, and a csv line that cannot be used is\n"
    "named; nothing is then sent. With a parameter description (--parameters) every value is\n"
    "also checked against its limits before the first frame: one outside them is named with the\n"
    "station, the parameter and the limits, and nothing is sent. Each value listed is shown with\n"
    "its number, in the description's unit if there is one.\n"
    "  --station NN        the station number, 0 to 31 (1 or 01)\n"
    "  --verify            then read back every parameter written and list each that differs:\n"
    "                      number, link range, catalogue name, written, read\n"
    "  --dry-run           write nothing: read the parameters the file holds from the station and\n"
    "                      list each that the write would change as `diff` lists it, A the\n"
    "                      station, B the file\n"
    "%1"
    "%2"
    "%3"
    "A write that ends early, by a failure or a signal, says how many parameters it wrote.\n"
    "Exit status: 0 written (and read back equal), or with --dry-run nothing would change;\n"
    "1 read back different, or with --dry-run something would change; 2 wrong usage or a file\n"
    "that cannot be used; 3 the port or the line failed; 128 + N stopped by signal N (130 for\n"
    "SIGINT).\n";

int dryRun(const StationWrite& write, LineSession& session, const QString& station,
           const QString& file, const ParameterDescription* description, Console& console)
{
    std::vector<ValueDifference> differences;
    if (const CommandOutcome outcome = write.compare(session, station, differences);
        !outcome.done()) {
        if (outcome.kind == CommandOutcome::Kind::Stopped) {
            console.error(
                QStringLiteral("stopped: %1; nothing written").arg(readCount(outcome, station)));
            return stoppedExitCode();
        }
        console.error(outcome.message);
        return kLineFailure;
    }
    for (const ValueDifference& d : differences)
        console.result(differenceLine({d.number, d.linkRange, d.right, d.left}, description));
    console.info(QStringLiteral("station %1: %2 of %3 parameters would change (A station %1, B %4);"
                                " nothing written")
                     .arg(station, QString::number(differences.size()),
                          QString::number(write.parameters()), file));
    return differences.empty() ? kDone : kDifferent;
}

} // namespace

int writeCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption verify(QStringLiteral("verify"));
    const QCommandLineOption dryRunOption(QStringLiteral("dry-run"));
    if (!parseCommand(parser, arguments,
                      option::line()
                          << option::station() << verify << dryRunOption
                          << option::timeout(InverterLink::kReplyTimeout) << option::parameters(),
                      QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp),
                                                     QLatin1String(kParametersHelp),
                                                     QLatin1String(kStopHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (parser.positionalArguments().size() != 1)
        throw UsageError{QStringLiteral("write takes one parameter file")};
    if (parser.isSet(verify) && parser.isSet(dryRunOption))
        throw UsageError{QStringLiteral("--verify and --dry-run exclude each other")};
    const QString station =
        stationNumber(parser.value(option::station().names().first()), QStringLiteral("--station"));
    const QString file = parser.positionalArguments().first();
    const std::unique_ptr<ParameterDescription> description = chosenDescription(parser);
    const StationWrite write(file, description.get());
    if (description)
        write.checkLimits(*description, station);

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    if (parser.isSet(dryRunOption))
        return dryRun(write, line.session(), station, file, description.get(), console);
    if (const CommandOutcome outcome = write.write(line.session(), station); !outcome.done()) {
        if (outcome.kind == CommandOutcome::Kind::Stopped) {
            console.error(QStringLiteral("stopped: ") + writtenCount(outcome, station));
            return stoppedExitCode();
        }
        console.error(outcome.message);
        console.error(writtenCount(outcome, station));
        return failureExit(outcome);
    }
    console.info(QStringLiteral("station %1: %2 written")
                     .arg(station, counted(write.parameters(), "parameter", "parameters")));
    if (!parser.isSet(verify))
        return kDone;

    std::vector<ValueDifference> differences;
    line.session().progress().setVerifying(true);
    if (const CommandOutcome outcome = write.compare(line.session(), station, differences);
        !outcome.done()) {
        if (outcome.kind == CommandOutcome::Kind::Stopped) {
            console.error(QStringLiteral("stopped: every parameter written to station %1; the read "
                                         "back got %2 of %3")
                              .arg(station)
                              .arg(outcome.parametersDone)
                              .arg(outcome.parameters));
            return stoppedExitCode();
        }
        console.error(outcome.message);
        return failureExit(outcome);
    }
    for (const ValueDifference& d : differences)
        console.result(readBackDifference(d, description.get()));
    if (!differences.empty()) {
        console.error(
            QStringLiteral("station %1: %2 read back different")
                .arg(station, counted(qsizetype(differences.size()), "parameter", "parameters")));
        return kDifferent;
    }
    console.info(
        QStringLiteral("station %1: every parameter written reads back equal").arg(station));
    return kDone;
}

} // namespace tandrel::cli
