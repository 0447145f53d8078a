/*
 * Checks a folder of station files against the drives on one port. The files that exist are loaded
 * into memory first, then their stations are read one after another over a single line. Verdicts
 * and differences are gathered on the way and printed after the last station, so a stop or a
 * failure of the line returns before any verdict is out.
 */
#include "folder_diff.h"

#include "command_line.h"
#include "difference_line.h"
#include "exit_code.h"
#include "file_values.h"
#include "station_files.h"
#include "station_read.h"
#include "stop_signals.h"

#include "cli_model/value_differences.h"

#include <QFileInfo>

#include <optional>
#include <vector>

namespace tandrel::cli {

namespace {

struct StationComparison {
    QString station;
    QString file;
    std::unique_ptr<ValueTable> fileValues; // none: the file is missing
    QString verdict;
    std::vector<ValueDifference> differences;
};

QString differencesVerdict(std::size_t count)
{
    if (count == 0)
        return QStringLiteral("same");
    return count == 1 ? QStringLiteral("1 difference")
                      : QStringLiteral("%1 differences").arg(count);
}

} // namespace

int diffFolder(const QCommandLineParser& parser, const ParameterDescription* description,
               Console& console)
{
    // Without --stations this is nullopt and not an empty list, so that stationFiles can tell that
    // no choice was made.
    const std::optional<QStringList> chosen =
        parser.isSet(QStringLiteral("stations")) ? std::optional(
            stationList(parser.value(QStringLiteral("stations")), QStringLiteral("--stations")))
                                                 : std::nullopt;
    std::vector<StationComparison> stations;
    for (const StationFile& file : stationFiles(parser.value(QStringLiteral("dir")), chosen)) {
        StationComparison& station = stations.emplace_back();
        station.station = file.station;
        station.file = file.path;
        // A missing file is no error here: fileValues stays null and the loop below gives the
        // verdict. A file that exists but cannot be used throws before the port is opened.
        if (QFileInfo::exists(file.path))
            station.fileValues = valuesFromFile(file.path, description).values;
    }

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    bool allSame = true;
    int reached = 0;
    for (StationComparison& station : stations) {
        // Counted for a station without a file too, so that the last of 5 stations is always 5 of
        // 5.
        line.session().progress().setStationOf(++reached, int(stations.size()));
        if (!station.fileValues) {
            station.verdict = QStringLiteral("missing");
            allSame = false;
            continue;
        }
        ValueTable drive;
        const CommandOutcome outcome =
            readStation(line.session(), station.station, drive, false, console);
        if (outcome.kind == CommandOutcome::Kind::Stopped) {
            console.error(QStringLiteral("stopped: %1; nothing compared")
                              .arg(readCount(outcome, station.station)));
            return stoppedExitCode();
        }
        // Tested ahead of the station's own failures, because such an outcome makes it pointless
        // to try the remaining stations.
        if (outcome.endsCommand()) {
            console.error(outcome.message);
            return failureExit(outcome);
        }
        if (!outcome.done()) {
            // Only a station that failed without answering its first parameter counts as silent;
            // one that fails later keeps the message of its failure.
            station.verdict =
                outcome.kind == CommandOutcome::Kind::StationFailed
                        && outcome.firstParameter != TransferEnd::FirstParameter::Answered
                    ? QStringLiteral("no answer")
                    : QStringLiteral("read failed: ") + outcome.message;
            allSame = false;
            continue;
        }
        station.differences = valueDifferences(*station.fileValues, drive);
        station.verdict = differencesVerdict(station.differences.size());
        allSame = allSame && station.differences.empty();
    }

    for (const StationComparison& station : stations)
        console.result(QStringLiteral("station %1: %2").arg(station.station, station.verdict));
    for (const StationComparison& station : stations) {
        // Missing and unread stations have no differences either, so their verdict line is all
        // that is printed for them.
        if (station.differences.empty())
            continue;
        console.result(QStringLiteral("station %1 (A %2, B %3@%1):")
                           .arg(station.station, station.file, line.device()));
        for (const ValueDifference& d : station.differences)
            console.result(differenceLine(d, description));
    }
    return allSame ? kDone : kDifferent;
}

} // namespace tandrel::cli
