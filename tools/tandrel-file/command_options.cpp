/*
 * Walks the arguments once from left to right and stores each value straight into the caller's
 * options. The first fault ends the walk and is given back as text, so after a fault the options
 * may be partly filled and are not to be used. An option the command does not accept is never
 * matched and so ends as an unknown one.
 */
#include "command_options.h"

namespace tandrel {

namespace {

// An option followed by its value.
struct ValueOption {
    const char* name;
    const char* needs; // what the value is, for a missing one
    // A pointer to the member to fill, so one assignment in the loop serves every option that has
    // a value.
    QString CommandOptions::*value;
};

} // namespace

std::optional<QString> readCommandOptions(const QStringList& arguments, AcceptedOptions accepted,
                                          CommandOptions& options)
{
    const std::pair<bool, ValueOption> valueOptions[] = {
        {accepted.output, {"-o", "a file name", &CommandOptions::output}},
        {accepted.format, {"--format", "csv or json", &CommandOptions::format}},
        {accepted.parameters,
         {"--parameters", "a parameter description file", &CommandOptions::parameters}},
    };
    QStringList given;
    // A flag of its own, because an empty argument also counts as the input and would leave
    // options.input looking unset.
    bool haveInput = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const ValueOption* option = nullptr;
        for (const auto& [takes, candidate] : valueOptions) {
            if (takes && argument == QLatin1String(candidate.name))
                option = &candidate;
        }
        const bool isFlag = accepted.overwrite && argument == QLatin1String("--overwrite");
        if (option || isFlag) {
            if (given.contains(argument))
                return QStringLiteral("%1 is given twice").arg(argument);
            given << argument;
            if (isFlag) {
                options.overwrite = true;
                continue;
            }
            // An empty value is refused like a missing one, since an empty field means that the
            // option was not given.
            if (i + 1 == arguments.size() || arguments[i + 1].isEmpty())
                return QStringLiteral("%1 needs %2").arg(argument, QLatin1String(option->needs));
            // Steps over the value too; otherwise the next round would take it for an input file.
            options.*(option->value) = arguments[++i];
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // A lone "-" is not an option and goes on as a file name.
            return QStringLiteral("unknown option %1").arg(argument);
        } else if (!accepted.input) {
            return QStringLiteral("takes no file, not %1").arg(argument);
        } else if (haveInput) {
            return QStringLiteral("one input file only, not also %1").arg(argument);
        } else {
            haveInput = true;
            options.input = argument;
        }
    }
    if (accepted.input && !haveInput)
        return QStringLiteral("no input file given");
    // Checked for every command: one that does not take --format still has the default csv and
    // passes.
    if (options.format != QLatin1String("csv") && options.format != QLatin1String("json"))
        return QStringLiteral("--format %1: the formats are csv and json").arg(options.format);
    return std::nullopt;
}

} // namespace tandrel
