/*
 * Declares --parameters and loads the description it leads to. A null result is ordinary and
 * callers must test for it; a faulty file throws instead.
 */
#include "parameters_option.h"

#include "command_line.h"

#include "parameter_description/description_source.h"

namespace tandrel::cli {

const char* const kParametersHelp =
    "  --parameters FILE   the parameter description (tandrel-file describe), default\n"
    "                      parameters.csv in ~/.config/Tandrel when it is there: values are\n"
    "                      shown in its units, and one outside its limits is never sent\n";

QCommandLineOption option::parameters()
{
    return {QStringLiteral("parameters"), QString(), QStringLiteral("FILE")};
}

std::unique_ptr<ParameterDescription> chosenDescription(const QCommandLineParser& parser)
{
    // The tandrel:: qualifier is needed: without it the name would find this function, not the one
    // in the outer namespace.
    DescriptionRead read = tandrel::chosenDescription(parser.value(QStringLiteral("parameters")));
    // The first fault becomes the message and the others travel with it, so the user sees them
    // together.
    if (!read.faults.isEmpty())
        throw UsageError{read.faults.first(), read.faults.mid(1)};
    if (!read.description)
        return nullptr;
    return std::make_unique<ParameterDescription>(std::move(*read.description));
}

} // namespace tandrel::cli
