// restore: a backup folder's files back onto their stations.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "parameters_option.h"
#include "station_files.h"
#include "station_loop.h"
#include "station_write.h"
#include "stop_signals.h"

#include "cli_model/shown_text.h"
#include "link/inverter_link.h"

#include <optional>
#include <vector>

namespace tandrel::cli {

namespace {

const char* const kHelp =
    "usage: tandrel-cli restore --port DEV --dir D [--stations LIST] [--verify] [options]\n"
    "Writes each D/station-NN.mdb (or station-NN.csv) back to station NN as `write --station NN`\n"
    "does: the NN of the file's name decides, not the station stored in the file. Every file is\n"
    "read and each of its values checked before the first frame (with --parameters, against its\n"
    "limits too); a file that cannot be used ends the command with nothing sent. A station whose\n"
    "write fails is reported, with how many of its parameters were written, and the restore goes\n"
    "on with the next station; the summary names the stations that failed and those left with a\n"
    "mix of old and new values. A value read back different is shown with its number.\n"
    "  --dir D             the folder of the files, as `backup` writes it\n"
    "  --stations LIST     only these stations, e.g. 01,02,05 or 01-04,07; each needs its file\n"
    "                      (default: every station-NN.mdb and station-NN.csv in D; both for one\n"
    "                      station are refused)\n"
    "  --verify            read back each station's parameters and list each that differs\n"
    "%1"
    "%2"
    "%3"
    "Exit status: 0 every station restored (and read back equal), 1 some stations failed or\n"
    "read back different, 2 wrong usage or a file that cannot be used, 3 the port failed,\n"
    "128 + N stopped by signal N (130 for SIGINT).\n";

} // namespace

int restoreCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption dirOption(QStringLiteral("dir"), QString(), QStringLiteral("D"));
    const QCommandLineOption verify(QStringLiteral("verify"));
    if (!parseCommand(parser, arguments,
                      option::line()
                          << option::stations() << dirOption << verify
                          << option::timeout(InverterLink::kReplyTimeout) << option::parameters(),
                      QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp),
                                                     QLatin1String(kParametersHelp),
                                                     QLatin1String(kStopHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("restore takes no arguments besides its options")};
    const QString dir = parser.value(dirOption);
    if (dir.isEmpty())
        throw UsageError{QStringLiteral("--dir D is needed")};

    const std::vector<StationFile> files =
        stationFiles(dir, parser.isSet(QStringLiteral("stations"))
                              ? std::optional(stationList(parser.value(QStringLiteral("stations")),
                                                          QStringLiteral("--stations")))
                              : std::nullopt);
    const std::unique_ptr<ParameterDescription> description = chosenDescription(parser);
    std::vector<StationWrite> writes;
    for (const StationFile& file : files) {
        writes.emplace_back(file.path, description.get());
        if (description)
            writes.back().checkLimits(*description, file.station);
    }

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    QStringList stations;
    for (const StationFile& file : files)
        stations << file.station;
    return forEachStation(
        stations, {"restored", "left with a mix of old and new values"}, console,
        [&](qsizetype i, const QString& station) -> StationStep {
            const StationWrite& write = writes[std::size_t(i)];
            line.session().progress().setStationOf(int(i) + 1, int(stations.size()));
            const CommandOutcome outcome = write.write(line.session(), station);
            if (!outcome.done()) {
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
                if (outcome.endsCommand())
                    return {failed, StationStep::Then::EndCommand, failureExit(outcome)};
                return {failed};
            }
            QString done = QStringLiteral("station %1: %2 written from %3")
                               .arg(station, counted(write.parameters(), "parameter", "parameters"),
                                    files[std::size_t(i)].path);
            if (parser.isSet(verify)) {
                std::vector<ValueDifference> differences;
                line.session().progress().setVerifying(true);
                const CommandOutcome readBack = write.compare(line.session(), station, differences);
                line.session().progress().setVerifying(false);
                if (readBack.kind == CommandOutcome::Kind::Stopped) {
                    console.error(QStringLiteral("stopped: ") + done
                                  + QStringLiteral("; the read back got %1 of %2")
                                        .arg(QString::number(readBack.parametersDone),
                                             QString::number(readBack.parameters)));
                    return {StationResult::Done, StationStep::Then::Stop};
                }
                if (!readBack.done()) {
                    console.error(done + QStringLiteral("; its read back failed: ")
                                  + readBack.message);
                    if (readBack.endsCommand())
                        return {StationResult::Failed, StationStep::Then::EndCommand,
                                failureExit(readBack)};
                    return {StationResult::Failed};
                }
                for (const ValueDifference& d : differences)
                    console.result(QStringLiteral("station %1, ").arg(station)
                                   + readBackDifference(d, description.get()));
                if (!differences.empty()) {
                    console.error(done
                                  + QStringLiteral("; %1 read back different")
                                        .arg(counted(qsizetype(differences.size()), "parameter",
                                                     "parameters")));
                    return {StationResult::Failed};
                }
                done += QStringLiteral(", every one reads back equal");
            }
            console.info(done);
            return {StationResult::Done};
        });
}

} // namespace tandrel::cli
