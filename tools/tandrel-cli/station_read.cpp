/*
 * Reads a station's parameters into a value table and writes such a table to a parameter file.
 * readStation runs the plan and names what was left out, reportFailedRead and readCount put a
 * failed or partial read into words, and writeStationFile does the saving. Reading and saving are
 * separate calls, so the caller decides whether an incomplete read reaches a file.
 */
#include "station_read.h"

#include "stop_signals.h"

#include "english/param_file_english.h"
#include "params/transfer_plan.h"
#include "store/param_file_rows.h"
#include "store/param_file_writer.h"

#include <optional>

namespace tandrel::cli {

CommandOutcome readStation(LineSession& session, const QString& station, ValueTable& values,
                           bool keepGoing, Console& console)
{
    // keepGoing becomes the session's rule for a failed parameter: leave it out and go on, or end
    // the read there.
    const CommandOutcome outcome =
        session.run(readPlan(), LineSession::Direction::Read, station, values,
                    keepGoing ? LineSession::OnFailure::LeaveOut : LineSession::OnFailure::End);
    for (const LeftOutParameter& parameter : outcome.leftOut)
        console.error(parameter.reason + QStringLiteral("; left out"));
    return outcome;
}

void reportFailedRead(Console& console, const CommandOutcome& outcome, const QString& consequence)
{
    if (outcome.kind != CommandOutcome::Kind::OutOfStep) {
        console.error(outcome.message + QStringLiteral("; ") + consequence);
        return;
    }
    console.error(outcome.message);
    console.error(consequence + QStringLiteral(": nothing read is kept"));
}

QString readCount(const CommandOutcome& outcome, const QString& station)
{
    return QStringLiteral("%1 of %2 parameters read from station %3")
        .arg(outcome.parametersDone)
        .arg(outcome.parameters)
        .arg(station);
}

SetFileWrite writeStationFile(const QString& path, const ValueTable& values, const QString& station)
{
    // Held until the function returns, by the early return too, so building the rows and writing
    // them both fall within it.
    const StopSignalsHeld held;
    const std::vector<jet::Row> rows = paramFileRows(values, station);
    // Checked before the file is touched: a value that cannot be saved ends the call with its
    // failure text and nothing written.
    if (const std::optional<UnsavableValue> unsavable = unsavableValue(rows))
        return {english::saveFailureText(*unsavable)};
    return writeSetFile(path, rows, nullptr);
}

} // namespace tandrel::cli
