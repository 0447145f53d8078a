/*
 * Brings one station to a given set of values, as a plain write, a dry run or a write of just what
 * differs. updateStation chooses the path: it compares first where the options ask for it, then
 * passes the whole write or a narrowed one to writeStation, which can also read the values back.
 * Outcomes become StationSteps that forEachStation tallies, and sums over the stations gather in
 * UpdateTotals. The functions below them supply the options, the help and the wording that go with
 * these paths.
 */
#include "station_update.h"

#include "command_line.h"
#include "difference_line.h"
#include "station_read.h"

#include "cli_model/shown_text.h"

#include <optional>

namespace tandrel::cli {

namespace {

// Keeps the station's result and adds whether the command can go on. Without an end of the command
// the step's defaults hold, so the loop moves to the next station. Callers deal with a stop
// beforehand, as it needs Then::Stop.
StationStep failedStep(const CommandOutcome& outcome, StationResult result)
{
    if (outcome.endsCommand())
        return {result, StationStep::Then::EndCommand, failureExit(outcome)};
    return {result};
}

// The read that finds what differs on the station, before anything is written.
std::optional<StationStep> compareFirst(const StationWrite& write, LineSession& session,
                                        const QString& station, Console& console,
                                        std::vector<ValueDifference>& differences)
{
    const CommandOutcome read = write.compare(session, station, differences);
    if (read.done())
        return std::nullopt;
    // A stop during this read is a plain failure without the note on mixed values, because nothing
    // has been written yet.
    if (read.kind == CommandOutcome::Kind::Stopped) {
        console.error(QStringLiteral("stopped: %1; nothing written").arg(readCount(read, station)));
        return StationStep{StationResult::Failed, StationStep::Then::Stop};
    }
    console.error(read.message + QStringLiteral("; nothing written"));
    return failedStep(read, StationResult::Failed);
}

// Writes, then optionally reads back, and words the result. The text built after the write is
// reused in the later messages, so a failed or stopped read back still tells that the write itself
// went through.
StationStep writeStation(const StationWrite& write, LineSession& session, const QString& station,
                         const QString& source, const UpdateOptions& options, Console& console,
                         UpdateTotals& totals)
{
    const CommandOutcome outcome = write.write(session, station, options.onFailure);
    if (!outcome.done()) {
        // Decides whether the station may now hold old and new values side by side. One parameter
        // written before the failure is enough, and a session out of step counts even when none is
        // known to be written. A failure at the very first parameter otherwise leaves the station
        // as it was.
        const StationResult failed =
            outcome.parametersDone > 0 || outcome.kind == CommandOutcome::Kind::OutOfStep
                ? StationResult::FailedWithNote
                : StationResult::Failed;
        if (outcome.kind == CommandOutcome::Kind::Stopped) {
            console.error(QStringLiteral("stopped: ") + writtenCount(outcome, station));
            return {failed, StationStep::Then::Stop};
        }
        console.error(outcome.message);
        console.error(writtenCount(outcome, station));
        return failedStep(outcome, failed);
    }
    reportRefused(console, outcome);
    // Added once the write has finished, so refusals of a write that failed or was stopped are not
    // in the total.
    totals.refused += qsizetype(outcome.leftOut.size());
    QString done = writtenWords(outcome, station, source);
    const StationResult written =
        outcome.leftOut.empty() ? StationResult::Done : StationResult::DoneWithRefusals;
    if (options.verify) {
        std::vector<ValueDifference> differences;
        // Switched off again right after the compare and before its outcome is looked at, so that
        // none of the returns below leaves it on for the next station.
        session.progress().setVerifying(true);
        // The refused parameters are handed over to be left out: they were never changed, so
        // reading them back would show differences that say nothing about the write.
        const CommandOutcome readBack =
            write.compare(session, station, differences, outcome.leftOut, true);
        session.progress().setVerifying(false);
        if (readBack.kind == CommandOutcome::Kind::Stopped) {
            console.error(QStringLiteral("stopped: ") + done
                          + QStringLiteral("; the read back got %1 of %2")
                                .arg(QString::number(readBack.parametersDone),
                                     QString::number(readBack.parameters)));
            // The write was complete when the stop came, so the station keeps the result of the
            // write and is not called failed.
            return {written, StationStep::Then::Stop};
        }
        if (!readBack.done()) {
            console.error(done + QStringLiteral("; its read back failed: ") + readBack.message);
            // Failed although the values went out: with --verify a station counts as done only
            // when the read back confirms it.
            return failedStep(readBack, StationResult::Failed);
        }
        for (const ValueDifference& d : differences)
            console.result(QStringLiteral("station %1, ").arg(station)
                           + readBackDifference(d, options.description));
        if (!differences.empty()) {
            console.error(
                done
                + QStringLiteral("; %1 read back different")
                      .arg(counted(qsizetype(differences.size()), "parameter", "parameters")));
            // No end is asked for, so a station that reads back different does not keep the others
            // from being written.
            return {StationResult::Failed};
        }
        done += outcome.leftOut.empty() ? QStringLiteral(", every one reads back equal")
                                        : QStringLiteral("; the others read back equal");
    }
    if (written == StationResult::Done)
        console.info(done);
    else
        console.error(done);
    return {written};
}

} // namespace

QList<QCommandLineOption> updateOptionList()
{
    return {QCommandLineOption(QStringLiteral("verify")),
            QCommandLineOption(QStringLiteral("dry-run")),
            QCommandLineOption(QStringLiteral("changed-only")), option::keepGoing()};
}

// Leaves the description unset, as it does not come from these switches: setCommand fills it in
// afterwards.
UpdateOptions updateOptionsOf(const QCommandLineParser& parser)
{
    UpdateOptions options;
    options.onFailure = onFailureOf(parser.isSet(option::keepGoing()));
    options.verify = parser.isSet(QStringLiteral("verify"));
    options.dryRun = parser.isSet(QStringLiteral("dry-run"));
    options.changedOnly = parser.isSet(QStringLiteral("changed-only"));
    if (options.verify && options.dryRun)
        throw UsageError{QStringLiteral("--verify and --dry-run exclude each other")};
    return options;
}

// The option names in this text repeat those in updateOptionList, so a renamed option has to be
// changed in both. The argument fills the words after "B", for instance "the values given".
QString updateOptionsHelp(const char* values)
{
    return QStringLiteral(
               "  --verify            then read back every parameter written and list each that\n"
               "                      differs: number, link range, catalogue name, written, read\n"
               "  --dry-run           write nothing: read the parameters from the station and "
               "list\n"
               "                      each that the write would change as `diff` lists it, A the\n"
               "                      station, B %1\n"
               "  --changed-only      read the parameters from the station first and write only\n"
               "                      those whose values differ there (with --verify, read back\n"
               "                      those); the summary says how many differed\n"
               "  --keep-going        leave a parameter that the drive refuses with a NAK as it "
               "is\n"
               "                      (a drive variant that lacks it), name it and write the\n"
               "                      others; a reply lost is no refusal and still ends the\n"
               "                      station's write\n")
        .arg(QLatin1String(values));
}

StationStep updateStation(const StationWrite& write, LineSession& session, const QString& station,
                          const QString& source, const UpdateOptions& options, Console& console,
                          UpdateTotals& totals)
{
    // Without --dry-run or --changed-only nothing is read beforehand, and all parameters go out
    // whatever the station holds.
    if (!options.dryRun && !options.changedOnly)
        return writeStation(write, session, station, source, options, console, totals);
    std::vector<ValueDifference> differences;
    if (const std::optional<StationStep> failed =
            compareFirst(write, session, station, console, differences))
        return *failed;
    // Reached after a complete compare, so a station whose first read failed adds to neither sum.
    // Two stations of 10 parameters with 3 and 0 differences give "3 of 20 parameters differed".
    totals.differing += qsizetype(differences.size());
    totals.compared += write.parameters();
    const QString differ =
        QStringLiteral("station %1: %2 of %3 parameters %4")
            .arg(station, QString::number(differences.size()), QString::number(write.parameters()),
                 options.dryRun ? QStringLiteral("would change") : QStringLiteral("differ"));
    if (options.dryRun) {
        listChanges(console, station, differences, true, options.description);
        const QString sides = source.isEmpty()
                                  ? QString()
                                  : QStringLiteral(" (A station %1, B %2)").arg(station, source);
        console.info(differ + sides + QStringLiteral("; nothing written"));
        // The note marks a station that would change, and through the tally it turns the exit
        // status of the dry run into 1.
        return {differences.empty() ? StationResult::Done : StationResult::DoneWithNote};
    }
    if (differences.empty()) {
        console.info(differ + QStringLiteral("; nothing written"));
        return {StationResult::Done};
    }
    console.info(differ);
    // The narrowed write holds just the parameters that differ, so a read back under --verify
    // covers those and not the full set.
    return writeStation(write.narrowedTo(differences), session, station, source, options, console,
                        totals);
}

TallyWords updateTallyWords(const UpdateOptions& options, const char* done)
{
    // The third text stays null: a dry run returns before writeStation, the one place that yields
    // DoneWithRefusals, so the tally does not use it.
    if (options.dryRun)
        return {"compared", "with values that would change"};
    return {done, "left with a mix of old and new values",
            "with refused parameters left as they were"};
}

QString updateTotalsTail(const UpdateTotals& totals, const UpdateOptions& options)
{
    QString tail;
    // A dry run fills these sums as well, but its lines already say what would change, so the
    // phrase is kept for real writes.
    if (options.changedOnly && !options.dryRun)
        tail += QStringLiteral("; %1 of %2 parameters differed")
                    .arg(totals.differing)
                    .arg(totals.compared);
    if (totals.refused > 0)
        tail +=
            QStringLiteral("; %1 refused").arg(counted(totals.refused, "parameter", "parameters"));
    return tail;
}

void listChanges(Console& console, const QString& station,
                 const std::vector<ValueDifference>& differences, bool nameStation,
                 const ParameterDescription* description)
{
    const QString lead = nameStation ? QStringLiteral("station %1, ").arg(station) : QString();
    // The right value is passed before the left, so the line shows the station as side A and the
    // value to be written as side B, as the --dry-run help promises.
    for (const ValueDifference& d : differences)
        console.result(lead
                       + differenceLine({d.number, d.linkRange, d.right, d.left}, description));
}

} // namespace tandrel::cli
