/*
 * Carries out the export and import commands, from their arguments to an exit code. Both read the
 * options, check that the input exists and load the optional description before they read the set,
 * and stop at the first of these steps that fails. Export reads a database and hands csv or json
 * text to writeOutput(). Import reads through readSetFile(), tells the faults it finds together,
 * and writes through writeSetFile() only when there are none. Messages go to the given error
 * stream, which leaves standard output to the exported text.
 */
#include "text_commands.h"

#include "command_options.h"
#include "description_option.h"
#include "exit_code.h"
#include "param_file_csv.h"
#include "param_file_json.h"
#include "param_set_file.h"
#include "text_output.h"

#include "cli_model/shown_text.h"
#include "english/param_file_english.h"
#include "store/file_replacement.h"
#include "store/param_file_reader.h"

#include <QFileInfo>

namespace tandrel {

namespace {

constexpr char kProgram[] = "tandrel-file: ";

// Tells one failure and gives the exit code for it, so that a caller can return the call itself.
// The text may hold a path or words from a file, so it is shown through printable().
int fail(QTextStream& err, const QString& what)
{
    err << kProgram << printable(what) << '\n';
    return kFailed;
}

int usageFault(QTextStream& err, const QString& what)
{
    return fail(err, what + QStringLiteral(" (tandrel-file --help tells the usage)"));
}

std::optional<QString> missingInput(const QString& path)
{
    if (QFileInfo(path).isFile())
        return std::nullopt;
    return QStringLiteral("%1: no such file").arg(path);
}

} // namespace

int exportParamFile(const QStringList& arguments, QTextStream& err)
{
    CommandOptions options;
    if (std::optional<QString> fault = readCommandOptions(
            arguments, {.output = true, .format = true, .parameters = true}, options))
        return usageFault(err, QStringLiteral("export: ") + *fault);
    if (std::optional<QString> missing = missingInput(options.input))
        return fail(err, *missing);
    std::optional<ParameterDescription> description;
    if (!loadDescription(options.parameters, err, description))
        return kFailed;
    // The input is read as a database whatever its extension, unlike in import, where the name
    // decides the form.
    const ParamFileRead read = readParamFile(options.input);
    if (!read.content)
        return fail(err, english::unopenableFileText(options.input, read.refusal));

    const jet::Table& table = read.content->table;
    // A null pointer stands for no description. The pointer looks into the optional above, which
    // must not be changed or reset while it is in use.
    const ParameterDescription* describing = description ? &*description : nullptr;
    // Any format other than "json", an empty one included, gives csv.
    const QByteArray text = options.format == QLatin1String("json")
                                ? paramFileJson(table, describing)
                                : paramFileCsv(table, describing).toUtf8();
    if (std::optional<QString> fault = writeOutput(text, options.output))
        return fail(err, QStringLiteral("%1: cannot be written: %2")
                             .arg(options.output.isEmpty() ? QStringLiteral("standard output")
                                                           : options.output,
                                  *fault));
    return kOk;
}

int importParamFile(const QStringList& arguments, QTextStream& err)
{
    CommandOptions options;
    if (std::optional<QString> fault =
            readCommandOptions(arguments, {.output = true, .parameters = true}, options))
        return usageFault(err, QStringLiteral("import: ") + *fault);
    // Import has no standard output to fall back on, because the form to write is told by the name
    // of the output.
    if (options.output.isEmpty())
        return usageFault(err, QStringLiteral("import: -o FILE.mdb is needed"));
    if (std::optional<QString> missing = missingInput(options.input))
        return fail(err, *missing);
    std::optional<ParameterDescription> description;
    if (!loadDescription(options.parameters, err, description))
        return kFailed;
    const ParameterDescription* describing = description ? &*description : nullptr;
    const SetFileRead read = readSetFile(options.input, describing);
    // A parameter file is what a write sends, so no value outside its limits goes into one.
    const QStringList faults =
        (read.content ? QStringList() : QStringList{read.failure} + read.moreFailures)
        + read.outsideLimits;
    // The code that fail() returns is dropped here, so that each fault gets its line before the
    // command ends.
    for (const QString& fault : faults)
        fail(err, fault);
    // A read without content puts at least its failure in the list, so past this point
    // read.content is set and may be dereferenced.
    if (!faults.isEmpty())
        return kFailed;
    // A folder or a FIFO is named as such rather than for its name.
    if (const std::optional<FileFailure> refusal = replacementRefusal(options.output))
        return fail(err, QStringLiteral("%1: cannot be written: %2")
                             .arg(options.output, english::fileFailureText(*refusal)));
    // writeSetFile() refuses such a name too, but here the message also points to the usage.
    if (!setFileFormOf(options.output))
        return usageFault(err, unknownFormText(options.output));
    const SetFileWrite written =
        writeSetFile(options.output, rowsInFieldOrder(read.content->table), describing);
    if (!written.failure.isEmpty())
        return fail(
            err, QStringLiteral("%1: cannot be written: %2").arg(options.output, written.failure));
    // An unchanged file is a success: the note goes to the error stream and the exit code stays
    // kOk.
    if (written.unchanged)
        err << kProgram << printable(options.output)
            << ": unchanged, it holds these rows already\n";
    return kOk;
}

} // namespace tandrel
