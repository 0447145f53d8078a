#pragma once

// One station's part of a command that writes values onto several stations (restore, set): the
// write, or only what differs, or what it would change; the read back; each worded on the
// console, and what became of the station for the per-station loop (station_loop.h).

#include "console.h"
#include "line_session.h"
#include "station_loop.h"
#include "station_write.h"

#include "cli_model/value_differences.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>

#include <vector>

namespace tandrel::cli {

struct UpdateOptions {
    LineSession::OnFailure onFailure = LineSession::OnFailure::End; // --keep-going: LeaveOut
    bool verify = false;                                            // read back what was written
    bool changedOnly = false; // read the station first and write only what differs there
    bool dryRun = false;      // read the station and list what the write would change
    // Shows each value listed with its number (parameters_option.h), or none.
    const ParameterDescription* description = nullptr;
};

// --verify, --dry-run, --changed-only and --keep-going, for the commands that take them.
QList<QCommandLineOption> updateOptionList();
// The parsed options. Throws UsageError for --verify with --dry-run.
UpdateOptions updateOptionsOf(const QCommandLineParser& parser);
// Their help text: `values` says what is written ("the file's values").
QString updateOptionsHelp(const char* values);

// What the stations of a command came to, for its summary.
struct UpdateTotals {
    qsizetype refused = 0;   // parameters refused with a NAK and left as they were
    qsizetype differing = 0; // parameters that differed (--changed-only, --dry-run)
    qsizetype compared = 0;  // parameters read to find them
};

// Runs `write` for `station` as `options` say. `source` names the values in the messages (the
// file's path, or nothing).
StationStep updateStation(const StationWrite& write, LineSession& session, const QString& station,
                          const QString& source, const UpdateOptions& options, Console& console,
                          UpdateTotals& totals);

// The tally's words for a command whose stations are updated as `options` say: `done` the
// command's verb ("restored").
TallyWords updateTallyWords(const UpdateOptions& options, const char* done);

// What the summary adds: "; 8 of 1560 parameters differed; 2 parameters refused".
QString updateTotalsTail(const UpdateTotals& totals, const UpdateOptions& options);

// Lists `differences` (left the values to write, right the station's) as `diff` lists them, A the
// station, B `source`, each line led by "station NN, " when `nameStation`.
void listChanges(Console& console, const QString& station,
                 const std::vector<ValueDifference>& differences, bool nameStation,
                 const ParameterDescription* description);

} // namespace tandrel::cli
