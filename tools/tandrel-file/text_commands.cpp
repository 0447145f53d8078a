#include "text_commands.h"

#include "command_options.h"
#include "description_option.h"
#include "exit_code.h"
#include "param_file_csv.h"
#include "param_file_json.h"
#include "text_output.h"

#include "cli_model/shown_text.h"
#include "english/param_file_english.h"
#include "parameter_description/exported_csv.h"
#include "store/param_file_reader.h"
#include "store/param_file_writer.h"

#include <QFile>
#include <QFileInfo>

namespace tandrel {

namespace {

constexpr char kProgram[] = "tandrel-file: ";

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
    const ParamFileRead read = readParamFile(options.input);
    if (!read.content)
        return fail(err, english::unopenableFileText(options.input, read.refusal));

    const jet::Table& table = read.content->table;
    const ParameterDescription* describing = description ? &*description : nullptr;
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
    if (options.output.isEmpty())
        return usageFault(err, QStringLiteral("import: -o FILE.mdb is needed"));
    if (std::optional<QString> missing = missingInput(options.input))
        return fail(err, *missing);
    QFile input(options.input);
    if (!input.open(QIODevice::ReadOnly))
        return fail(
            err, QStringLiteral("%1: cannot be read: %2").arg(options.input, input.errorString()));

    std::optional<ParameterDescription> description;
    if (!loadDescription(options.parameters, err, description))
        return kFailed;
    const ExportedCsvRows csv =
        rowsFromExportedCsv(input.readAll(), options.input, description ? &*description : nullptr);
    // A parameter file is what a write sends, so no value outside its limits goes into one.
    const QStringList faults = csv.faults + csv.outsideLimits;
    for (const QString& fault : faults)
        fail(err, fault);
    if (!faults.isEmpty())
        return kFailed;
    if (const std::optional<SaveFailure> failure = writeParamFileRows(options.output, csv.rows))
        return fail(err, QStringLiteral("%1: cannot be written: %2")
                             .arg(options.output, english::saveFailureText(*failure)));
    return kOk;
}

} // namespace tandrel
