// write: a parameter file's values into one station, and with --verify read back; with --dry-run
// only what the write would change.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "parameters_option.h"
#include "retry_rule.h"
#include "station_read.h"
#include "station_update.h"
#include "station_write.h"
#include "stop_signals.h"

#include "cli_model/shown_text.h"
#include "link/inverter_link.h"

#include <optional>

namespace tandrel::cli {

namespace {

// writeCommand fills %1 to %4 in this order: the update options, the line options, the parameter
// description and the stop text. A further percent sign followed by a digit in this text would be
// taken for a placeholder too.
const char* const kHelp =
    "usage: tandrel-cli write FILE --port DEV --station NN [--verify | --dry-run]\n"
    "       [--changed-only] [--keep-going] [options]\n"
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
    "%1"
    "%2"
    "%3"
    "%4"
    "A write that ends early, by a failure or a signal, says how many parameters it wrote.\n"
    "Exit status: 0 written (and read back equal), or with --dry-run nothing would change;\n"
    "1 read back different, parameters refused (--keep-going), or with --dry-run something\n"
    "would change; 2 wrong usage or a file that cannot be used; 3 the port or the line failed;\n"
    "128 + N stopped by signal N (130 for SIGINT).\n";

// The read before the write, which found nothing out.
int failedComparison(const CommandOutcome& outcome, const QString& station, Console& console)
{
    // A stop is told apart from a failure because its exit code comes from the signal, 130 for
    // SIGINT, and because its words count what the read had got by then. Any other kind brings its
    // own message.
    if (outcome.kind == CommandOutcome::Kind::Stopped) {
        console.error(
            QStringLiteral("stopped: %1; nothing written").arg(readCount(outcome, station)));
        return stoppedExitCode();
    }
    console.error(outcome.message);
    return failureExit(outcome);
}

// Reads the station and lists what differs from the file, without calling the write. `description`
// may be null, which is how writeCommand passes on that none was chosen.
int dryRun(const StationWrite& write, LineSession& session, const QString& station,
           const QString& file, const ParameterDescription* description, Console& console)
{
    std::vector<ValueDifference> differences;
    // The differences count only after a read that got to its end. A read cut short would make the
    // station look closer to the file than it is, so it leaves here before anything is listed.
    if (const CommandOutcome outcome = write.compare(session, station, differences);
        !outcome.done())
        return failedComparison(outcome, station, console);
    listChanges(console, station, differences, false, description);
    // All four texts go into one arg() call, which fills the places in a single pass: a file name
    // that holds "%2" stays as it is, and station 01 lands in both places of %1. With 3
    // differences in 120 parameters it reads "station 01: 3 of 120 parameters would change".
    console.info(QStringLiteral("station %1: %2 of %3 parameters would change (A station %1, B %4);"
                                " nothing written")
                     .arg(station, QString::number(differences.size()),
                          QString::number(write.parameters()), file));
    // A difference is no failure but still gives 1, so a script can ask whether a write is needed.
    return differences.empty() ? kDone : kDifferent;
}

} // namespace

// Does all that needs no station first: options, file, description and limits are settled before
// the line is opened, so a fault in them leaves the drive untouched. Then come the dry run, or the
// narrowing for --changed-only, the write and the read back, all over one session. Each stage that
// does not finish returns at once with its own exit code.
int writeCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    if (!parseCommand(parser, arguments,
                      option::line() << option::station() << updateOptionList() << option::timeout()
                                     << option::parameters(),
                      QString::fromLatin1(kHelp).arg(
                          updateOptionsHelp("the file"), QLatin1String(kLineOptionsHelp),
                          QLatin1String(kParametersHelp), QLatin1String(kStopHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (parser.positionalArguments().size() != 1)
        throw UsageError{QStringLiteral("write takes one parameter file")};
    const UpdateOptions options = updateOptionsOf(parser);
    const QString station =
        stationNumber(parser.value(option::station().names().first()), QStringLiteral("--station"));
    const QString file = parser.positionalArguments().first();
    // Declared before `fileWrite`, and so destroyed after it, since `fileWrite` is given the bare
    // pointer. Without a description the pointer is null and the limits are not checked.
    const std::unique_ptr<ParameterDescription> description = chosenDescription(parser);
    const StationWrite fileWrite(file, description.get());
    if (description)
        fileWrite.checkLimits(*description, station);

    // A port that cannot be opened is told by failure(), not thrown, so it must be asked before
    // the session is used.
    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    if (options.dryRun)
        return dryRun(fileWrite, line.session(), station, file, description.get(), console);
    // Stands outside the block that fills it because `write` below may refer to it until the end
    // of the read back.
    std::optional<StationWrite> changed;
    if (options.changedOnly) {
        std::vector<ValueDifference> differences;
        if (const CommandOutcome read = fileWrite.compare(line.session(), station, differences);
            !read.done())
            return failedComparison(read, station, console);
        console.info(QStringLiteral("station %1: %2 of %3 parameters differ")
                         .arg(station, QString::number(differences.size()),
                              QString::number(fileWrite.parameters())));
        // With nothing to write the command is done, also under --verify: the comparison has just
        // read these parameters and found them equal.
        if (differences.empty())
            return kDone;
        changed = fileWrite.narrowedTo(differences);
    }
    // The write and the read back both go through this one reference, so with --changed-only the
    // read back covers only the parameters that differed. If 3 of 120 did, 3 are written and 3
    // compared.
    const StationWrite& write = changed ? *changed : fileWrite;
    const CommandOutcome outcome = write.write(line.session(), station, options.onFailure);
    // A write that ended early has already changed part of the station, so both branches say how
    // many parameters were written. A failure first gives its reason on a line of its own.
    if (!outcome.done()) {
        if (outcome.kind == CommandOutcome::Kind::Stopped) {
            console.error(QStringLiteral("stopped: ") + writtenCount(outcome, station)
                          + askedAgainTail(line.session().askedAgain()));
            return stoppedExitCode();
        }
        console.error(outcome.message);
        console.error(writtenCount(outcome, station) + askedAgainTail(line.session().askedAgain()));
        return failureExit(outcome);
    }
    reportRefused(console, outcome);
    const QString written = writtenWords(outcome, station);
    if (!options.verify) {
        const QString summary = written + askedAgainTail(line.session().askedAgain());
        // Only a run that was told to go on past refusals gets here with parameters left out. It
        // did finish, but the station does not hold the whole file, so the summary goes out as an
        // error and the exit code is 1, not 0.
        if (!outcome.leftOut.empty()) {
            console.error(summary);
            return kDifferent;
        }
        console.info(summary);
        return kDone;
    }
    // The count of requests asked again is not added yet: the read back uses the same session, and
    // the closing message carries it.
    console.info(written);

    std::vector<ValueDifference> differences;
    line.session().progress().setVerifying(true);
    // The parameters left out by the write are handed over as well, since the result below speaks
    // only of those written.
    if (const CommandOutcome readBack =
            write.compare(line.session(), station, differences, outcome.leftOut, true);
        !readBack.done()) {
        // The write was complete by now, so the count is that of the read back: stopped after 40
        // of 120, it "got 40 of 120".
        if (readBack.kind == CommandOutcome::Kind::Stopped) {
            console.error(QStringLiteral("stopped: every parameter written to station %1; the read "
                                         "back got %2 of %3")
                              .arg(station)
                              .arg(readBack.parametersDone)
                              .arg(readBack.parameters));
            return stoppedExitCode();
        }
        console.error(readBack.message);
        return failureExit(readBack);
    }
    // Each difference is a result line, while the sum of them goes out as an error.
    for (const ValueDifference& d : differences)
        console.result(readBackDifference(d, description.get()));
    if (!differences.empty()) {
        console.error(
            QStringLiteral("station %1: %2 read back different")
                .arg(station, counted(qsizetype(differences.size()), "parameter", "parameters"))
            + askedAgainTail(line.session().askedAgain()));
        return kDifferent;
    }
    const QString equal =
        QStringLiteral("station %1: every parameter written reads back equal").arg(station)
        + askedAgainTail(line.session().askedAgain());
    // Equal values do not make up for refused parameters: what was written is right, yet part of
    // the file is missing in the station, so this is 1 as it is without --verify.
    if (!outcome.leftOut.empty()) {
        console.error(equal);
        return kDifferent;
    }
    console.info(equal);
    return kDone;
}

} // namespace tandrel::cli
