#pragma once

// The per-station loop of the commands that work through several stations (backup, restore):
// each station in turn, what became of it tallied, and the tally said at the end, or when a stop
// or a failure of the port or the log ends the command early.

#include "console.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tandrel::cli {

// What became of one station.
enum class StationResult {
    Done,           // in full
    DoneWithNote,   // done, with the command's note: a backup with parameters left out
    Failed,         // not done; the command goes on with the next station
    FailedWithNote, // not done, with the note: a restore that left a mix of old and new values
    // Done but for the parameters the drive refused, which a write going on past them left out.
    DoneWithRefusals,
};

struct StationStep {
    enum class Then { GoOn, Stop, EndCommand };
    StationResult result = StationResult::Done;
    Then then = Then::GoOn;
    int exitCode = 0; // of a step that ends the command
};

// How the tally words the command: "2 of 3 stations <done>; failed: 02; <note>: 01; not begun:
// 04".
struct TallyWords {
    const char* done;              // "backed up"
    const char* note;              // "with parameters left out"
    const char* refused = nullptr; // "with refused parameters left as they were"
};

// Runs `step` for each of `stations` (its index and number) and says the tally on `console`.
// Returns the exit status: 0 when every station was done without a note, 1 when not, that of the
// stop or of the step that ended the command. `tail`, when given, adds to the tally's text as it
// is said ("; 3 requests asked again").
int forEachStation(const QStringList& stations, const TallyWords& words, Console& console,
                   const std::function<StationStep(qsizetype index, const QString& station)>& step,
                   const std::function<QString()>& tail = {});

} // namespace tandrel::cli
