/*
 * Writes the built-in description to a file or to standard output, after two checks that can end
 * the command with nothing written: the arguments, then a file that is already there. Every
 * failure gives kFailed; kRefused is not used here.
 */
#include "describe_command.h"

#include "command_options.h"
#include "exit_code.h"
#include "text_output.h"

#include "cli_model/shown_text.h"
#include "parameter_description/parameter_description.h"

#include <QFileInfo>

namespace tandrel {

int describeParameters(const QStringList& arguments, QTextStream& err)
{
    CommandOptions options;
    if (std::optional<QString> fault = readCommandOptions(
            arguments, {.input = false, .output = true, .overwrite = true}, options)) {
        err << "tandrel-file: describe: " << printable(*fault)
            << " (tandrel-file --help tells the usage)\n";
        return kFailed;
    }
    // Must come before writeOutput, as the file may hold an engineer's entries. An empty name
    // means standard output, where there is nothing to replace.
    if (!options.output.isEmpty() && QFileInfo::exists(options.output) && !options.overwrite) {
        err << "tandrel-file: " << printable(options.output)
            << ": already there; --overwrite replaces it\n";
        return kFailed;
    }
    if (std::optional<QString> fault =
            writeOutput(parameterDescriptionCsv(builtInDescription()), options.output)) {
        // The empty name of standard output is given words, or the message would start with a bare
        // colon.
        err << "tandrel-file: "
            << printable(QStringLiteral("%1: cannot be written: %2")
                             .arg(options.output.isEmpty() ? QStringLiteral("standard output")
                                                           : options.output,
                                  *fault))
            << '\n';
        return kFailed;
    }
    return kOk;
}

} // namespace tandrel
