#pragma once

// The write of one parameter file's values into one station, as `write` and `restore` do it: the
// window's continuous write of the file's values, checked whole before its first frame, and the
// read of the cells it writes, for a read back or for what a write would change.

#include "console.h"
#include "line_session.h"

#include "cli_model/value_differences.h"
#include "model/value_table.h"
#include "parameter_description/parameter_description.h"
#include "params/transfer_plan.h"

#include <QString>

#include <memory>
#include <vector>

namespace tandrel::cli {

class StationWrite {
public:
    // The write of the parameter file `file` (file_values.h; a csv's numbers read with
    // `description`, or none). Throws UsageError naming the file when it cannot be used or when
    // some of its rows would not be written.
    StationWrite(const QString& file, const ParameterDescription* description);

    // Throws UsageError naming `station` and every value outside its limits in `description`,
    // with the parameter and the limits.
    void checkLimits(const ParameterDescription& description, const QString& station) const;
    // The write of the values in `cells`, each of them a value (value_rules.h) of a parameter
    // of the blocks.
    explicit StationWrite(std::unique_ptr<ValueTable> cells);

    // The write requests of the plan.
    int parameters() const { return m_parameters; }

    // Sends the write to `station`; with OnFailure::LeaveOut a parameter the drive refuses is
    // left as it is and the write goes on.
    CommandOutcome write(LineSession& session, const QString& station,
                         LineSession::OnFailure onFailure = LineSession::OnFailure::End) const;

    // Reads the cells that the write sends from `station`, those in `passedOver` left out, and
    // lists each whose value there differs from the file's, left the file's value, right the
    // station's. `afterWrite`: the write has just gone through, so the range its last selection
    // selected needs no selection again.
    CommandOutcome compare(LineSession& session, const QString& station,
                           std::vector<ValueDifference>& differences,
                           const std::vector<LeftOutParameter>& passedOver = {},
                           bool afterWrite = false) const;

    // The write of only the cells of `differences`.
    StationWrite narrowedTo(const std::vector<ValueDifference>& differences) const;

private:
    TransferPlan m_plan;
    std::unique_ptr<ValueTable> m_cells; // the cells written, with their values
    int m_parameters = 0;
};

// LeaveOut when `keepGoing`, else End.
LineSession::OnFailure onFailureOf(bool keepGoing);

// Names each parameter that a write going on past refusals left as it was, one line each.
void reportRefused(Console& console, const CommandOutcome& outcome);

// What a write that went through did: "station 01: 195 parameters written", or after refusals
// "station 01: 194 of 195 parameters written; 1 refused, left as it was"; with `file`, "written
// from FILE".
QString writtenWords(const CommandOutcome& outcome, const QString& station,
                     const QString& file = {});

// One parameter whose value read back differs, each value with its number (with `description`,
// or none): "Pr.7 (link range 0, 加速時間): written 01F4 (5.00 s), read 0000 (0.00 s)".
QString readBackDifference(const ValueDifference& difference,
                           const ParameterDescription* description);

// How far a write got: "46 of 195 parameters written to station 01", and when some but not all
// were (the refused ones that a write going on past them left out aside), "; the drive now holds a
// mix of old and new values". None: "; the drive keeps its values", or "; the drive may hold the
// first value" when the first request went unanswered (the drive may have carried it out). After
// two replies to one request: "; the drive may hold a mix of values". A write that ended at a
// parameter without a reply adds ", and may hold the one that got no reply".
QString writtenCount(const CommandOutcome& outcome, const QString& station);

} // namespace tandrel::cli
