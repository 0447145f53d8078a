#pragma once

// --parameters FILE: the parameter description of the commands that show or send values.

#include "parameter_description/parameter_description.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <memory>

namespace tandrel::cli {

namespace option {
QCommandLineOption parameters();
} // namespace option

// The help text of --parameters.
extern const char* const kParametersHelp;

// The description that --parameters names, else parameters.csv in the settings folder, else
// none, a null (parameter_description/description_source.h). Throws UsageError with every fault of
// a file that cannot be used.
std::unique_ptr<ParameterDescription> chosenDescription(const QCommandLineParser& parser);

} // namespace tandrel::cli
