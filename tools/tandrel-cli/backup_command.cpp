// backup: several stations, each into its own parameter file.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "output_places.h"
#include "retry_rule.h"
#include "station_loop.h"
#include "station_read.h"
#include "stop_signals.h"

#include "link/inverter_link.h"

#include <QDir>
#include <QFileInfo>

namespace tandrel::cli {

namespace {

// The numbers follow the order of the arguments in backupCommand, not their place in the text: %1
// is the line options, %2 the keep-going option, %3 the signals. One arg() call fills all three,
// so a percent sign in an inserted text is not taken for a place to fill.
const char* const kHelp =
    "usage: tandrel-cli backup --port DEV --stations LIST --dir D [--format mdb|csv]\n"
    "                          [--overwrite | --resume] [--keep-going] [options]\n"
    "Reads each station as `read` does into D/station-NN.mdb, or with --format csv into\n"
    "D/station-NN.csv (D is made if need be). A station that does not answer, or whose read\n"
    "fails, is reported and skipped, and its file is left as it was; the others are still backed\n"
    "up. A backup is kept: when a file the backup would write exists already, nothing is read\n"
    "and the command ends with exit status 2, unless --overwrite or --resume is given. A file\n"
    "that holds the same rows as the new read is left untouched (\"station NN unchanged\"), so\n"
    "that a folder kept in git shows only what changed. `restore` puts such a folder back onto\n"
    "its stations, `diff --dir` compares it with them. D and the files are tried before the\n"
    "first frame.\n"
    "  --stations LIST     e.g. 01,02,05 or 01-04,07\n"
    "  --dir D             the folder of the files\n"
    "  --format F          mdb (the default) or csv; a station already backed up in the other\n"
    "                      form is refused, as restore would find two sets for it\n"
    "  --overwrite         replace the files of an earlier backup\n"
    "  --resume            back up only the stations whose file is missing, and name those\n"
    "                      skipped; a file there that cannot be used is named and the command\n"
    "                      ends, unless --overwrite is given too, which backs it up again\n"
    "%2"
    "%1"
    "%3"
    "Exit status: 0 every station backed up, 1 some stations failed or (--keep-going) had\n"
    "parameters left out, 2 wrong usage or an output place that cannot be written, 3 the port\n"
    "failed, 128 + N stopped by signal N (130 for SIGINT).\n";

// The file name of a station's backup in the form `format`.
QString backupFile(const QString& dir, const QString& station, const QString& format)
{
    // Stations come from stationList with two digits, so 1 and 01 both lead to station-01.mdb.
    return QDir(dir).filePath(QStringLiteral("station-%1.%2").arg(station, format));
}

// The stations to read: without those that `resume` finds backed up already, which it names.
// Throws UsageError for what a backup cannot write or would not replace.
QStringList stationsToBackUp(const QStringList& stations, const QString& dir, const QString& format,
                             bool overwrite, bool resume, Console& console)
{
    // Relies on backupCommand having refused every format but mdb and csv.
    const QString otherFormat =
        format == QLatin1String("mdb") ? QStringLiteral("csv") : QStringLiteral("mdb");
    QStringList toRead;
    QStringList existing;
    QStringList skipped;
    for (const QString& station : stations) {
        // Tested for each station whatever the options are: neither --overwrite nor --resume lets
        // a second form in beside the first.
        if (const QString other = backupFile(dir, station, otherFormat); QFileInfo::exists(other))
            throw UsageError{QStringLiteral("%1: station %2 is backed up as %3 there already; a "
                                            "second set beside it would leave restore a guess")
                                 .arg(other, station, otherFormat)};
        const QFileInfo file(backupFile(dir, station, format));
        // A symbolic link is refused whatever it names, even with --overwrite.
        if (file.isSymLink())
            checkOutputFile(file.filePath());
        // exists() follows links, so a link to nothing would look like a missing file here; that
        // is why links are dealt with first.
        if (!file.exists()) {
            toRead << station;
            continue;
        }
        // Being there is not enough to be skipped: the file must also read as a set. One that does
        // not is either backed up again, with --overwrite, or ends the command.
        if (resume) {
            const SetFileRead read = readSetFile(file.filePath(), nullptr);
            if (read.content) {
                skipped << station;
                continue;
            }
            if (!overwrite)
                throw UsageError{read.failure + QStringLiteral("; --overwrite backs it up again")};
        }
        // Files to be replaced are gathered rather than refused one by one, so that the message
        // below can name them all. Under --resume this is reached only together with --overwrite.
        existing << file.filePath();
        toRead << station;
    }
    if (!existing.isEmpty() && !overwrite)
        throw UsageError{
            QStringLiteral("%1 already there; --overwrite replaces %2, --resume skips %2")
                .arg(existing.join(QStringLiteral(", ")),
                     existing.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))};
    // Only files about to be replaced are tried here; for new ones the caller has already tried
    // the folder.
    for (const QString& path : existing)
        checkOutputFile(path);
    // Said only once every check has passed, so a refused command does not first report stations
    // as skipped.
    if (!skipped.isEmpty())
        console.info(QStringLiteral("skipped, backed up already: ")
                     + skipped.join(QStringLiteral(", ")));
    return toRead;
}

} // namespace

// Everything that can be refused without the port, from the options to the output files, is
// settled before Line is made. A wrong option or output place therefore costs no exchange with a
// station and leaves by UsageError, while failures after that point become the returned exit
// status.
int backupCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption dirOption(QStringLiteral("dir"), QString(), QStringLiteral("D"));
    const QCommandLineOption overwrite(QStringLiteral("overwrite"));
    const QCommandLineOption resume(QStringLiteral("resume"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("F"),
                                    QStringLiteral("mdb"));
    // False means the help was asked for and has been printed, which counts as success.
    if (!parseCommand(parser, arguments,
                      option::line() << option::stations() << dirOption << format << overwrite
                                     << resume << option::keepGoing() << option::timeout(),
                      QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp),
                                                     QLatin1String(kKeepGoingHelp),
                                                     QLatin1String(kStopHelp))))
        return kDone;
    // Set before stationsToBackUp, whose remark about skipped stations is subject to it.
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("backup takes no arguments besides its options")};
    if (!parser.isSet(QStringLiteral("stations")))
        throw UsageError{QStringLiteral("--stations LIST is needed")};
    const QString fileFormat = parser.value(format);
    if (fileFormat != QLatin1String("mdb") && fileFormat != QLatin1String("csv"))
        throw UsageError{QStringLiteral("--format needs mdb or csv, not \"%1\"").arg(fileFormat)};
    // The list holds no station twice, so no two reads write to the same file.
    const QStringList stations =
        stationList(parser.value(QStringLiteral("stations")), QStringLiteral("--stations"));
    const QString dir = parser.value(dirOption);
    // Also catches a missing --dir, which has no default. An empty path would mean the working
    // folder to QDir, and the files would land there.
    if (dir.isEmpty())
        throw UsageError{QStringLiteral("--dir D is needed")};
    if (QFileInfo(dir).exists() && !QFileInfo(dir).isDir())
        throw UsageError{dir + QStringLiteral(": a file, not a folder")};
    // Makes missing parent folders too, and succeeds when the folder is there already.
    if (!QDir().mkpath(dir))
        throw UsageError{dir + QStringLiteral(": cannot be made a folder")};
    checkFolderTakesFiles(dir);
    const QStringList toRead = stationsToBackUp(stations, dir, fileFormat, parser.isSet(overwrite),
                                                parser.isSet(resume), console);
    // Happens only when --resume skipped every station, as stationList refuses an empty list.
    // Returning here leaves the port unopened, so not even --port is needed.
    if (toRead.isEmpty()) {
        console.info(QStringLiteral("every station is backed up already; nothing read"));
        return kDone;
    }

    Line line(parser, parser.value(QStringLiteral("port")));
    // Wrong line options have already thrown from the constructor; what is left is a line that
    // cannot be used, such as a port that does not open.
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    const bool keepGoing = parser.isSet(option::keepGoing());
    return forEachStation(
        toRead, {"backed up", "with parameters left out"}, console,
        [&](qsizetype i, const QString& station) -> StationStep {
            // Counts the stations to be read, from 1; those skipped by --resume are not in the
            // total.
            line.session().progress().setStationOf(int(i) + 1, int(toRead.size()));
            // A fresh table for each station, so that values of one cannot end up in the file of
            // the next.
            auto values = std::make_unique<ValueTable>();
            const CommandOutcome outcome =
                readStation(line.session(), station, *values, keepGoing, console);
            // No file is written for a station cut short, even if part of it was read; the message
            // says how far the read got.
            if (outcome.kind == CommandOutcome::Kind::Stopped) {
                console.error(QStringLiteral("stopped: station %1 not backed up (%2)")
                                  .arg(station, readCount(outcome, station)));
                return {StationResult::Failed, StationStep::Then::Stop};
            }
            // The fault is not this station's alone, so the remaining ones are not tried and the
            // outcome decides the exit status.
            if (outcome.endsCommand()) {
                console.error(outcome.message);
                return {StationResult::Failed, StationStep::Then::EndCommand, failureExit(outcome)};
            }
            // Concerns this station only. Returning before the write leaves a file from an earlier
            // backup as it was.
            if (!outcome.done()) {
                reportFailedRead(console, outcome, QStringLiteral("station skipped"));
                return {StationResult::Failed};
            }
            const QString path = backupFile(dir, station, fileFormat);
            const SetFileWrite written = writeStationFile(path, *values, station);
            // A failed write counts against this station, and the loop goes on to the next.
            if (!written.failure.isEmpty()) {
                console.error(QStringLiteral("cannot write %1: %2").arg(path, written.failure));
                return {StationResult::Failed};
            }
            // The file is written all the same, but the gap is reported as an error rather than a
            // remark, so --quiet does not hide it. The result DoneWithNote keeps such a station
            // apart from a complete one in the summary.
            if (!outcome.leftOut.empty()) {
                console.error(QStringLiteral("station %1 backed up into %2 with %3 of %4 "
                                             "parameters left out")
                                  .arg(station, path, QString::number(outcome.leftOut.size()),
                                       QString::number(outcome.parameters)));
                return {StationResult::DoneWithNote};
            }
            console.info((written.unchanged ? QStringLiteral("station %1 unchanged in %2")
                                            : QStringLiteral("station %1 backed up into %2"))
                             .arg(station, path));
            return {StationResult::Done};
        },
        [&] { return askedAgainTail(line.session().askedAgain()); });
}

} // namespace tandrel::cli
