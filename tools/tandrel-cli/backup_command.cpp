// backup: several stations, each into its own parameter file.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "output_places.h"
#include "station_loop.h"
#include "station_read.h"
#include "stop_signals.h"

#include "link/inverter_link.h"

#include <QDir>
#include <QFileInfo>

namespace tandrel::cli {

namespace {

const char* const kHelp =
    "usage: tandrel-cli backup --port DEV --stations LIST --dir D [--overwrite] [--keep-going]\n"
    "                          [options]\n"
    "Reads each station as `read` does into D/station-NN.mdb (D is made if need be). A station\n"
    "that does not answer, or whose read fails, is reported and skipped, and its file is left as\n"
    "it was; the others are still backed up. A backup is kept: when a file the backup would\n"
    "write exists already, nothing is read and the command ends with exit status 2, unless\n"
    "--overwrite is given. `restore` puts such a folder back onto its stations. D and the files\n"
    "are tried before the first frame.\n"
    "  --stations LIST     e.g. 01,02,05 or 01-04,07\n"
    "  --dir D             the folder of the files\n"
    "  --overwrite         replace the files of an earlier backup\n"
    "%2"
    "%1"
    "%3"
    "Exit status: 0 every station backed up, 1 some stations failed or (--keep-going) had\n"
    "parameters left out, 2 wrong usage or an output place that cannot be written, 3 the port\n"
    "failed, 128 + N stopped by signal N (130 for SIGINT).\n";

} // namespace

int backupCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption dirOption(QStringLiteral("dir"), QString(), QStringLiteral("D"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"));
    if (!parseCommand(parser, arguments,
                      option::line()
                          << option::stations() << dirOption << overwrite << option::keepGoing()
                          << option::timeout(InverterLink::kReplyTimeout),
                      QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp),
                                                     QLatin1String(kKeepGoingHelp),
                                                     QLatin1String(kStopHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("backup takes no arguments besides its options")};
    if (!parser.isSet(QStringLiteral("stations")))
        throw UsageError{QStringLiteral("--stations LIST is needed")};
    const QStringList stations =
        stationList(parser.value(QStringLiteral("stations")), QStringLiteral("--stations"));
    const QString dir = parser.value(dirOption);
    if (dir.isEmpty())
        throw UsageError{QStringLiteral("--dir D is needed")};
    if (!QDir().mkpath(dir))
        throw UsageError{dir + QStringLiteral(": cannot be made a folder")};
    checkFolderTakesFiles(dir);
    const auto fileOf = [&](const QString& station) {
        return QDir(dir).filePath(QStringLiteral("station-%1.mdb").arg(station));
    };
    QStringList existing;
    for (const QString& station : stations) {
        const QFileInfo file(fileOf(station));
        // A symbolic link is refused whatever it names, even with --overwrite.
        if (file.isSymLink())
            checkOutputFile(file.filePath());
        else if (file.exists())
            existing << file.filePath();
    }
    if (!existing.isEmpty() && !parser.isSet(overwrite))
        throw UsageError{
            QStringLiteral("%1 already there; --overwrite replaces %2")
                .arg(existing.join(QStringLiteral(", ")),
                     existing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))};
    for (const QString& path : existing)
        checkOutputFile(path);

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    const bool keepGoing = parser.isSet(option::keepGoing());
    return forEachStation(
        stations, {"backed up", "with parameters left out"}, console,
        [&](qsizetype, const QString& station) -> StationStep {
            auto values = std::make_unique<ValueTable>();
            const CommandOutcome outcome =
                readStation(line.session(), station, *values, keepGoing, console);
            if (outcome.kind == CommandOutcome::Kind::Stopped) {
                console.error(QStringLiteral("stopped: station %1 not backed up (%2)")
                                  .arg(station, readCount(outcome, station)));
                return {StationResult::Failed, StationStep::Then::Stop};
            }
            if (outcome.endsCommand()) {
                console.error(outcome.message);
                return {StationResult::Failed, StationStep::Then::EndCommand, failureExit(outcome)};
            }
            if (!outcome.done()) {
                reportFailedRead(console, outcome, QStringLiteral("station skipped"));
                return {StationResult::Failed};
            }
            const QString path = fileOf(station);
            if (const QString failure = writeStationFile(path, *values, station);
                !failure.isEmpty()) {
                console.error(QStringLiteral("cannot write %1: %2").arg(path, failure));
                return {StationResult::Failed};
            }
            if (!outcome.leftOut.empty()) {
                console.error(QStringLiteral("station %1 backed up into %2 with %3 of %4 "
                                             "parameters left out")
                                  .arg(station, path, QString::number(outcome.leftOut.size()),
                                       QString::number(outcome.parameters)));
                return {StationResult::DoneWithNote};
            }
            console.info(QStringLiteral("station %1 backed up into %2").arg(station, path));
            return {StationResult::Done};
        });
}

} // namespace tandrel::cli
