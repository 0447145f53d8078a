/*
 * Reads the arguments of export and import in one pass from left to right and returns the first
 * fault it meets as text. What depends on the whole list, such as a missing input, is checked
 * after the loop, since the order is free. After a fault the options may be partly filled.
 */
#include "command_options.h"

namespace tandrel {

std::optional<QString> readCommandOptions(const QStringList& arguments, bool takesFormat,
                                          CommandOptions& options)
{
    bool haveInput = false;
    bool haveOutput = false;
    bool haveFormat = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool isOutput = argument == QLatin1String("-o");
        const bool isFormat = takesFormat && argument == QLatin1String("--format");
        if (isOutput || isFormat) {
            bool& given = isOutput ? haveOutput : haveFormat;
            if (given)
                return QStringLiteral("%1 is given twice").arg(argument);
            if (i + 1 == arguments.size())
                return isOutput ? QStringLiteral("-o needs a file name")
                                : QStringLiteral("--format needs csv or json");
            // The next argument is taken whatever it looks like, so in "-o -x" the output is named
            // -x.
            given = true;
            (isOutput ? options.output : options.format) = arguments[++i];
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            // A lone "-" is not an option and counts as the input name. Without takesFormat,
            // --format ends up here.
            return QStringLiteral("unknown option %1").arg(argument);
        } else if (haveInput) {
            return QStringLiteral("one input file only, not also %1").arg(argument);
        } else {
            haveInput = true;
            options.input = argument;
        }
    }
    if (!haveInput)
        return QStringLiteral("no input file given");
    // An empty output means standard output, so only haveOutput can tell an empty name after -o
    // from no -o.
    if (haveOutput && options.output.isEmpty())
        return QStringLiteral("-o needs a file name");
    if (options.format != QLatin1String("csv") && options.format != QLatin1String("json"))
        return QStringLiteral("--format %1: the formats are csv and json").arg(options.format);
    return std::nullopt;
}

} // namespace tandrel
