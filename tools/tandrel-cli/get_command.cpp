// get: named parameters read from each of several stations, one row each.

#include "cli_model/parameter_label.h"
#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "parameter_arguments.h"
#include "parameters_option.h"
#include "retry_rule.h"
#include "station_loop.h"
#include "station_read.h"

#include "link/inverter_link.h"
#include "model/param_catalogue.h"
#include "parameter_description/value_number.h"
#include "params/transfer_plan.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace tandrel::cli {

namespace {

// getCommand fills %1 to %3 with the shared help on the line options, the parameter description
// and stopping, in that order. Another percent sign followed by a digit in this text would be
// taken for a place to fill.
const char* const kHelp =
    "usage: tandrel-cli get --port DEV --stations LIST PARAM... [--format text|csv|json]\n"
    "       [options]\n"
    "Reads the named parameters from each station in turn and prints one row per station and\n"
    "parameter: the station, the parameter with its link range and catalogue name, the value\n"
    "as four hexadecimal digits and as a number: with a parameter description (--parameters)\n"
    "in the parameter's unit (1770 is \"60.00 Hz\" in steps of 0.01 Hz), without one as the\n"
    "window's receive log shows it (01F4 is 0500). PARAM is a number of the catalogue, e.g. 7\n"
    "or 922; its link range follows from the catalogue. Only the range selections and the reads\n"
    "these parameters need go out. A station that fails is reported and the others are read.\n"
    "  --stations LIST     e.g. 01,02,05 or 01-04,07\n"
    "  --format F          text (fields parted by tabs, the default), csv (a header line, then\n"
    "                      station,parameter,link range,name,hex,number) or json (one array of\n"
    "                      objects, the number as text, printed once every station has\n"
    "                      been read)\n"
    "%1"
    "%2"
    "%3"
    "Exit status: 0 every station read, 1 some stations failed, 2 wrong usage, 3 the port\n"
    "failed, 128 + N stopped by signal N (130 for SIGINT).\n";

enum class Format { Text, Csv, Json };

// Matched exactly, so "CSV" is refused. getCommand calls it before it opens the line, so a wrong
// format is reported without any exchange.
Format formatOf(const QString& text)
{
    if (text == QLatin1String("text"))
        return Format::Text;
    if (text == QLatin1String("csv"))
        return Format::Csv;
    if (text == QLatin1String("json"))
        return Format::Json;
    throw UsageError{QStringLiteral("--format needs text, csv or json, not \"%1\"").arg(text)};
}

// Empty for a number the catalogue does not have, so that its row can still be printed.
QString nameOf(int number)
{
    const CatalogueRow* row = findCatalogueRow(number);
    return row ? row->name.toString() : QString();
}

// The quotes keep a comma in a name from starting a new column, and a quote within is doubled: 5"
// pipe becomes "5"" pipe". The text is taken by value because replace() changes it in place.
QString csvText(QString text)
{
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\""))
           + QLatin1Char('"');
}

// The rows as the format prints them.
class Rows {
public:
    // The csv header goes out on construction, so it stands before the first row and appears even
    // when every station fails. The description and the console are not owned and must outlive
    // this object.
    Rows(Format format, const ParameterDescription* description, Console& console)
        : m_format(format), m_description(description), m_console(console)
    {
        if (m_format == Format::Csv)
            m_console.result(QStringLiteral("station,parameter,link range,name,hex,number"));
    }

    // Text and csv rows are printed at once, so they stay out even if a later station fails. A
    // json row is only collected, because the output has to be one whole array.
    void add(const QString& station, const NamedParameter& parameter, const QString& value)
    {
        const QString number =
            valueNumber(m_description, parameter.number, parameter.linkRange, value);
        switch (m_format) {
        case Format::Text:
            m_console.result(QStringList{
                station, parameterLabel(parameter.number, parameter.linkRange), value, number});
            break;
        case Format::Csv:
            // All six values go into one arg() call, so that a percent sign and digit inside a
            // name or value is not filled in turn.
            m_console.result(QStringLiteral("%1,%2,%3,%4,%5,%6")
                                 .arg(station, QString::number(parameter.number),
                                      QString::number(parameter.linkRange),
                                      csvText(nameOf(parameter.number)), value, number));
            break;
        case Format::Json:
            m_json.append(QJsonObject{{"station", station},
                                      {"parameter", parameter.number},
                                      {"link_range", parameter.linkRange},
                                      {"name", nameOf(parameter.number)},
                                      {"hex", value},
                                      {"number", number}});
            break;
        }
    }

    // To be called once, after the last row. After a stop or a failed station json still prints
    // the rows collected so far, and [] when there are none; the other formats have nothing left
    // to print.
    void finish()
    {
        if (m_format == Format::Json)
            m_console.result(
                QString::fromUtf8(QJsonDocument(m_json).toJson(QJsonDocument::Compact)));
    }

private:
    Format m_format;
    // Null when no parameter description was chosen.
    const ParameterDescription* m_description;
    Console& m_console;
    QJsonArray m_json;
};

} // namespace

// Everything the user typed is checked before the port is opened, and a UsageError from these
// checks goes up to main. After that each station is read with the same plan into a table of its
// own, and Rows prints what was asked for.
int getCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption formatOption(QStringLiteral("format"), QString(), QStringLiteral("F"),
                                          QStringLiteral("text"));
    if (!parseCommand(parser, arguments,
                      option::line() << option::stations() << formatOption << option::timeout()
                                     << option::parameters(),
                      QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp),
                                                     QLatin1String(kParametersHelp),
                                                     QLatin1String(kStopHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    const Format format = formatOf(parser.value(formatOption));
    if (!parser.isSet(QStringLiteral("stations")))
        throw UsageError{QStringLiteral("--stations LIST is needed")};
    const QStringList stations =
        stationList(parser.value(QStringLiteral("stations")), QStringLiteral("--stations"));
    const std::vector<NamedParameter> parameters = parametersToGet(parser.positionalArguments());
    const std::unique_ptr<ParameterDescription> description = chosenDescription(parser);
    // Number and link range must both match, since the same number in another range is another
    // parameter. The plan is narrowed once and serves every station.
    const TransferPlan plan = narrowedPlan(readPlan(), [&](const TransferItem& item) {
        return std::any_of(parameters.begin(), parameters.end(), [&](const NamedParameter& p) {
            return p.number == item.number && p.linkRange == item.linkRange;
        });
    });

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    Rows rows(format, description.get(), console);
    const int exitCode = forEachStation(
        stations, {"read", ""}, console,
        [&](qsizetype, const QString& station) -> StationStep {
            // New for each station, so that no value of the station before can be printed under
            // this one's number.
            auto values = std::make_unique<ValueTable>();
            const CommandOutcome outcome =
                line.session().run(plan, LineSession::Direction::Read, station, *values);
            // A stop ends the loop over the stations. No row is printed for this station, even if
            // some of its values had already arrived.
            if (outcome.kind == CommandOutcome::Kind::Stopped) {
                console.error(QStringLiteral("stopped: ") + readCount(outcome, station));
                return {StationResult::Failed, StationStep::Then::Stop};
            }
            if (!outcome.done()) {
                reportFailedRead(console, outcome, QStringLiteral("station skipped"));
                // A failure that ends the command brings its own exit status and leaves the
                // remaining stations unread. After any other failure the loop goes on with the
                // next station.
                if (outcome.endsCommand())
                    return {StationResult::Failed, StationStep::Then::EndCommand,
                            failureExit(outcome)};
                return {StationResult::Failed};
            }
            // Reached only after a complete read, so a station gets a row for every named
            // parameter or no row at all. The rows follow the order of `parameters`, not the order
            // in which the plan read them.
            for (const NamedParameter& parameter : parameters)
                rows.add(station, parameter, values->at(parameter.number, parameter.linkRange));
            return {StationResult::Done};
        },
        [&] { return askedAgainTail(line.session().askedAgain()); });
    rows.finish();
    return exitCode;
}

} // namespace tandrel::cli
