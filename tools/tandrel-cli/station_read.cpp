#include "station_read.h"

#include "stop_signals.h"

#include "params/transfer_plan.h"
#include "store/param_file_writer.h"

#include <exception>

namespace tandrel::cli {

Outcome readStation(LineSession& session, const QString& station, ValueTable& values,
                    bool keepGoing, Console& console)
{
    const Outcome outcome =
        session.run(readPlan(), LineSession::Direction::Read, station, values,
                    keepGoing ? LineSession::OnFailure::LeaveOut : LineSession::OnFailure::End);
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
    const StopSignalsHeld held;
    try {
        writeParamFile(path, values, station);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

} // namespace tandrel::cli
