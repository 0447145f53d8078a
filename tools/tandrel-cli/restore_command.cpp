// restore: a backup folder's files back onto their stations.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "parameters_option.h"
#include "retry_rule.h"
#include "station_files.h"
#include "station_loop.h"
#include "station_update.h"
#include "station_write.h"
#include "stop_signals.h"

#include "cli_model/shown_text.h"
#include "link/inverter_link.h"

#include <optional>
#include <vector>

namespace tandrel::cli {

namespace {

// The markers are filled in restoreCommand() in this order: update options, line options,
// --parameters, stopping. A block added here needs its text at the same place in that arg() call.
const char* const kHelp =
    "usage: tandrel-cli restore --port DEV --dir D [--stations LIST] [--verify | --dry-run]\n"
    "       [--changed-only] [--keep-going] [options]\n"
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
    "%1"
    "%2"
    "%3"
    "%4"
    "Exit status: 0 every station restored (and read back equal), or with --dry-run nothing\n"
    "would change; 1 some stations failed, read back different or refused parameters, or with\n"
    "--dry-run something would change; 2 wrong usage or a file that cannot be used; 3 the port\n"
    "failed; 128 + N stopped by signal N (130 for SIGINT).\n";

} // namespace

// Works in two phases: first every file is loaded and checked with the port still closed, then the
// stations are written one by one. The lists files, writes and stations run parallel, entry i of
// each belonging to the same station, so none may be sorted or filtered alone.
int restoreCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption dirOption(QStringLiteral("dir"), QString(), QStringLiteral("D"));
    if (!parseCommand(parser, arguments,
                      option::line() << option::stations() << dirOption << updateOptionList()
                                     << option::timeout() << option::parameters(),
                      QString::fromLatin1(kHelp).arg(
                          updateOptionsHelp("the file"), QLatin1String(kLineOptionsHelp),
                          QLatin1String(kParametersHelp), QLatin1String(kStopHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("restore takes no arguments besides its options")};
    UpdateOptions options = updateOptionsOf(parser);
    const QString dir = parser.value(dirOption);
    if (dir.isEmpty())
        throw UsageError{QStringLiteral("--dir D is needed")};

    // Whether --stations was given decides, not whether its value is empty: a given list always
    // goes through stationList(), and nullopt asks for the files found in the folder.
    const std::vector<StationFile> files =
        stationFiles(dir, parser.isSet(QStringLiteral("stations"))
                              ? std::optional(stationList(parser.value(QStringLiteral("stations")),
                                                          QStringLiteral("--stations")))
                              : std::nullopt);
    // Null when there is no description, hence the test before checkLimits() below.
    const std::unique_ptr<ParameterDescription> description = chosenDescription(parser);
    // A borrowed pointer: `description` owns the object and has to live until forEachStation() has
    // returned, as it does by being a local of this function.
    options.description = description.get();
    std::vector<StationWrite> writes;
    // Loads all files before the first station is touched. An exception from here leaves the
    // function before the port is opened, so one bad file cannot leave the stations before it
    // restored and the rest not.
    for (const StationFile& file : files) {
        writes.emplace_back(file.path, description.get());
        if (description)
            writes.back().checkLimits(*description, file.station);
    }

    // Opened only now, after the last check that can refuse the command line or a file.
    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    // Taken from `files` in the same order, which is what lets the index in the callback below
    // serve all three lists.
    QStringList stations;
    for (const StationFile& file : files)
        stations << file.station;
    // Shared by the stations: updateStation() gets it by reference each time, and the closing
    // words are made from it.
    UpdateTotals totals;
    // The result of forEachStation() is the command's exit status. The callbacks capture locals by
    // reference, which holds because they are used during this call.
    return forEachStation(
        stations, updateTallyWords(options, "restored"), console,
        [&](qsizetype i, const QString& station) {
            // The bar counts stations from 1 while i starts at 0: the first of three is shown as
            // "(1 of 3)". The position also feeds the time left, which adds the stations still to
            // come.
            line.session().progress().setStationOf(int(i) + 1, int(stations.size()));
            return updateStation(writes[std::size_t(i)], line.session(), station,
                                 files[std::size_t(i)].path, options, console, totals);
        },
        [&] {
            // Passed as a function, not as finished text: the totals and the count of repeated
            // requests grow while the stations are worked through, and text made beforehand would
            // hold the counts from before the first one.
            return updateTotalsTail(totals, options) + askedAgainTail(line.session().askedAgain());
        });
}

} // namespace tandrel::cli
