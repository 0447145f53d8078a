#pragma once

// The read of one station into a parameter file, as `read` and `backup` do it.

#include "console.h"
#include "line_session.h"

#include "model/value_table.h"
#include "param_set_file.h"

#include <QString>

namespace tandrel::cli {

// Reads every parameter of `station` into `values` with the window's continuous read. With
// `keepGoing` a parameter answered with a NAK, a damaged reply or not at all is left out, and each
// one left out is named on `console`; whatever else fails ends the read.
CommandOutcome readStation(LineSession& session, const QString& station, ValueTable& values,
                           bool keepGoing, Console& console);

// Why a read failed, and `consequence` ("no file written"); after two replies to one request on
// a line of its own, as the question it ends with would read badly with a tail.
void reportFailedRead(Console& console, const CommandOutcome& outcome, const QString& consequence);

// "120 of 195 parameters read from station 01": how far a read got.
QString readCount(const CommandOutcome& outcome, const QString& station);

// Writes the parameter file of `values` for `station` as the window's save does, in the form of
// its name (param_set_file.h): a parameter without a value has no row, and a file that holds the
// same rows already is left untouched. Signals wait meanwhile (stop_signals.h), so that the file
// is either complete or not there.
SetFileWrite writeStationFile(const QString& path, const ValueTable& values,
                              const QString& station);

} // namespace tandrel::cli
