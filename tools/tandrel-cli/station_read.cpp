/*
 * Reads one station into a value table and writes such a table to a parameter file, as two
 * separate steps, so that the caller can look at the read's outcome before it decides to write.
 */
#include "station_read.h"

#include "stop_signals.h"

#include "english/param_file_english.h"
#include "params/transfer_plan.h"
#include "store/param_file_writer.h"

#include <optional>

namespace tandrel::cli {

Outcome readStation(LineSession& session, const QString& station, ValueTable& values,
                    bool keepGoing, Console& console)
{
    const Outcome outcome =
        session.run(readPlan(), LineSession::Direction::Read, station, values,
                    keepGoing ? LineSession::OnFailure::LeaveOut : LineSession::OnFailure::End);
    // A run can be done and still have left parameters out, so they are reported here whatever the
    // outcome.
    for (const LeftOut& parameter : outcome.leftOut)
        console.error(parameter.reason + QStringLiteral("; left out"));
    return outcome;
}

QString readCount(const Outcome& outcome, const QString& station)
{
    return QStringLiteral("%1 of %2 parameters read from station %3")
        .arg(outcome.parametersDone)
        .arg(outcome.parameters)
        .arg(station);
}

QString writeStationFile(const QString& path, const ValueTable& values, const QString& station)
{
    // Must stay a named object: an unnamed one would release the signals before the file is
    // written.
    const StopSignalsHeld held;
    if (const std::optional<SaveFailure> failure = writeParamFile(path, values, station))
        return english::saveFailureText(*failure);
    return {};
}

} // namespace tandrel::cli
