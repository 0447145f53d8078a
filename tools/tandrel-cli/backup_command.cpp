// backup: several stations, each into its own parameter file.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"

#include "english/param_file_english.h"
#include "link/inverter_link.h"
#include "model/shown_text.h"
#include "store/param_file_writer.h"

#include <QDir>

namespace tandrel::cli {

namespace {

// The %1 takes the text of the shared line options, kLineOptionsHelp. No other percent sign
// followed by a digit may stand here, or arg() would take it for a marker too.
const char* const kHelp =
    "usage: tandrel-cli backup --port DEV --stations LIST --dir D [options]\n"
    "Reads each station as `read` does into D/station-NN.mdb (D is made if need be). A station\n"
    "that does not answer, or whose read fails, is reported and skipped, and its file is left as\n"
    "it was; the others are still backed up.\n"
    "  --stations LIST     e.g. 01,02,05 or 01-04,07\n"
    "  --dir D             the folder of the files\n"
    "%1"
    "Exit status: 0 every station backed up, 1 some stations failed, 2 wrong usage, 3 the port\n"
    "failed.\n";

} // namespace

// Runs in two stages: the options are checked and the folder is made before the port is opened,
// then the stations are read one after another over the same line, each saved before the next is
// read.
int backupCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption dirOption(QStringLiteral("dir"), QString(), QStringLiteral("D"));
    if (!parseCommand(parser, arguments,
                      option::line() << option::stations() << dirOption
                                     << option::timeout(InverterLink::kReplyTimeout),
                      QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("backup takes no arguments besides its options")};
    if (!parser.isSet(QStringLiteral("stations")))
        throw UsageError{QStringLiteral("--stations LIST is needed")};
    // Parsed before the folder is made, so a bad list leaves nothing behind.
    const QStringList stations =
        stationList(parser.value(QStringLiteral("stations")), QStringLiteral("--stations"));
    const QString dir = parser.value(dirOption);
    if (dir.isEmpty())
        throw UsageError{QStringLiteral("--dir D is needed")};
    // Also succeeds for a folder that exists already, so a backup can be repeated into it.
    if (!QDir().mkpath(dir))
        throw UsageError{dir + QStringLiteral(": cannot be made a folder")};

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    int failed = 0;
    for (const QString& station : stations) {
        // A new table for each station, so that no value read from the one before can end up in
        // its file.
        auto values = std::make_unique<ValueTable>();
        const Outcome outcome =
            line.session().run(readPlan(), LineSession::Direction::Read, station, *values);
        // Tested before done(), because such an outcome must not be skipped like a single
        // station's failure. Files already written stay.
        if (outcome.endsCommand()) {
            console.error(outcome.message);
            return failureExit(outcome);
        }
        if (!outcome.done()) {
            console.error(outcome.message + QStringLiteral("; station skipped"));
            ++failed;
            continue;
        }
        // Station 07 goes to station-07.mdb; stationList refuses duplicates, so no two stations of
        // one run share a file.
        const QString path = QDir(dir).filePath(QStringLiteral("station-%1.mdb").arg(station));
        if (const std::optional<SaveFailure> failure = writeParamFile(path, *values, station)) {
            console.error(QStringLiteral("cannot write %1: %2")
                              .arg(path, english::saveFailureText(*failure)));
            // A file that cannot be written counts as a failed station, and the loop goes on.
            ++failed;
            continue;
        }
        console.info(QStringLiteral("station %1 backed up into %2").arg(station, path));
    }
    console.info(QStringLiteral("%1 of %2 backed up")
                     .arg(stations.size() - failed)
                     .arg(counted(stations.size(), "station", "stations")));
    return failed ? kDifferent : kDone;
}

} // namespace tandrel::cli
