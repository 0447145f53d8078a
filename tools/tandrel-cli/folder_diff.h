#pragma once

// diff --dir: each station file of a backup folder against its drive.

#include "console.h"

#include "parameter_description/parameter_description.h"

#include <QCommandLineParser>

namespace tandrel::cli {

// Compares each station file of the folder --dir (station_files.h; --stations picks them) with
// the drive on --port: one line per station (same, N differences, missing, no answer), then each
// station's differences as `diff` prints them. Every file is read before the first frame.
// Values are shown with their numbers with `description` (or none). Returns the exit status: 0
// when every station equals its file, 1 when not.
int diffFolder(const QCommandLineParser& parser, const ParameterDescription* description,
               Console& console);

} // namespace tandrel::cli
