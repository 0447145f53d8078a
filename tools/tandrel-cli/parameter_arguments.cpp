/*
 * Turns the words after `get` and `set` into NamedParameter lists, and such a list into a
 * ValueTable. Both parsers pass each word through cataloguedParameter() together with the list
 * built so far, so unknown and repeated numbers are refused in one place. The first bad word
 * throws, so a caller gets a complete list or none.
 */
#include "parameter_arguments.h"

#include "command_line.h"

#include "model/param_catalogue.h"
#include "model/value_rules.h"
#include "parameter_description/value_number.h"

#include <algorithm>

namespace tandrel::cli {

namespace {

NamedParameter cataloguedParameter(const QString& text, const std::vector<NamedParameter>& named)
{
    // Three digits at most keep toInt() from overflowing, and the plain 0 to 9 test refuses signs,
    // spaces and the digits of other scripts. Leading zeros pass: "007" is 7.
    const bool digits =
        !text.isEmpty() && text.size() <= 3
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const CatalogueRow* row = digits ? findCatalogueRow(text.toInt()) : nullptr;
    if (!row)
        throw UsageError{QStringLiteral("\"%1\" is no parameter number of the catalogue (e.g. 7 "
                                        "or 922)")
                             .arg(text)};
    const NamedParameter parameter{row->number, blockOf(*row).linkRange, {}};
    // Compares numbers, not the typed text, so "7 007" counts as naming Pr.7 twice.
    if (std::any_of(named.begin(), named.end(),
                    [&](const NamedParameter& p) { return p.number == parameter.number; }))
        throw UsageError{QStringLiteral("Pr.%1 is named twice").arg(parameter.number)};
    return parameter;
}

void requireSome(const QStringList& arguments, const char* form)
{
    if (arguments.isEmpty())
        throw UsageError{QStringLiteral("name at least one parameter: ") + QLatin1String(form)};
}

} // namespace

std::vector<NamedParameter> parametersToGet(const QStringList& arguments)
{
    requireSome(arguments, "PARAM, e.g. 7");
    std::vector<NamedParameter> parameters;
    for (const QString& argument : arguments)
        parameters.push_back(cataloguedParameter(argument, parameters));
    return parameters;
}

std::vector<NamedParameter> parametersToSet(const QStringList& arguments,
                                            const ParameterDescription* description)
{
    requireSome(arguments, "PARAM=VALUE, e.g. 7=01F4");
    std::vector<NamedParameter> parameters;
    for (const QString& argument : arguments) {
        // The first "=" parts the word. "=01F4" leaves an empty number, which
        // cataloguedParameter() refuses.
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (equals < 0)
            throw UsageError{QStringLiteral("\"%1\" is no PARAM=VALUE, e.g. 7=01F4").arg(argument)};
        NamedParameter parameter = cataloguedParameter(argument.left(equals), parameters);
        const QString value = argument.mid(equals + 1);
        // The four-digit hexadecimal form is tried first and wins: "6000" is stored as those
        // hexadecimal digits, not read as the number six thousand. Text such as "60.00" goes on to
        // valueOfNumber(), which needs the parameter's number and link range, so the catalogue
        // lookup has to come before this.
        if (valueFault(value)) {
            const NumberValue read =
                valueOfNumber(description, parameter.number, parameter.linkRange, value);
            if (!read.fault.isEmpty())
                throw UsageError{QStringLiteral("Pr.%1: \"%2\" is no value: four upper-case "
                                                "hexadecimal digits, e.g. 01F4, or a number (%3)")
                                     .arg(QString::number(parameter.number), value, read.fault)};
            parameter.value = read.value;
        } else {
            parameter.value = value;
        }
        parameters.push_back(parameter);
    }
    return parameters;
}

std::unique_ptr<ValueTable> cellsOf(const std::vector<NamedParameter>& parameters)
{
    auto cells = std::make_unique<ValueTable>();
    for (const NamedParameter& parameter : parameters)
        cells->set(parameter.number, parameter.linkRange, parameter.value);
    return cells;
}

} // namespace tandrel::cli
