// set: named parameters written to each of several stations.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "parameter_arguments.h"
#include "parameters_option.h"
#include "retry_rule.h"
#include "station_loop.h"
#include "station_update.h"
#include "station_write.h"

#include "link/inverter_link.h"

namespace tandrel::cli {

namespace {

// The four markers are filled in setCommand in this order: the update options, the line options,
// the text on parameter descriptions and the text on stopping.
const char* const kHelp =
    "usage: tandrel-cli set --port DEV --stations LIST PARAM=VALUE... [--verify | --dry-run]\n"
    "       [--changed-only] [--keep-going] [options]\n"
    "Writes the named parameters to each station in turn, one line per station, then a\n"
    "summary. PARAM is a number of the catalogue, e.g. 7 or 922; its link range follows from\n"
    "the catalogue. VALUE is four upper-case hexadecimal digits, e.g. 7=01F4, or else a number:\n"
    "with a parameter description (--parameters) in the parameter's unit, the unit optional\n"
    "(4=60.00 or 4=\"60.00 Hz\" in steps of 0.01 Hz sends 1770), its steps for a parameter\n"
    "described without a scale; without one a whole number as the window's receive log shows\n"
    "it, -32768 to 65535 (7=500 sends 01F4). Four digits are always hexadecimal: 7=0500 sends\n"
    "0500. A value outside the description's limits is named with the station, the parameter\n"
    "and the limits. Every argument is checked before the first frame; only the range\n"
    "selections and the writes these parameters need go out (and with --verify the reads back,\n"
    "the range still selected). A station whose write fails is reported and the others are\n"
    "written.\n"
    "  --stations LIST     e.g. 01,02,05 or 01-04,07\n"
    "%1"
    "%2"
    "%3"
    "%4"
    "Exit status: 0 written to every station (and read back equal), or with --dry-run nothing\n"
    "would change; 1 some stations failed, read back different or refused parameters, or with\n"
    "--dry-run something would change; 2 wrong usage; 3 the port failed; 128 + N stopped by\n"
    "signal N (130 for SIGINT).\n";

} // namespace

// Turns the arguments into one StationWrite, checks it, then hands it unchanged to updateStation
// for each station through forEachStation. Arguments, description and limits are dealt with before
// the port is opened, so a mistake in the last PARAM=VALUE cannot leave the first stations already
// written.
int setCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    if (!parseCommand(parser, arguments,
                      option::line() << option::stations() << updateOptionList()
                                     << option::timeout() << option::parameters(),
                      QString::fromLatin1(kHelp).arg(
                          updateOptionsHelp("the values given"), QLatin1String(kLineOptionsHelp),
                          QLatin1String(kParametersHelp), QLatin1String(kStopHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    // Settles the switches first and throws when --verify and --dry-run come together. The
    // description is still unset at this point and is added below.
    UpdateOptions options = updateOptionsOf(parser);
    // Unlike scan, set gives --stations no default: a write must name its targets.
    if (!parser.isSet(QStringLiteral("stations")))
        throw UsageError{QStringLiteral("--stations LIST is needed")};
    const QString stationsText = parser.value(QStringLiteral("stations"));
    const QStringList stations = stationList(stationsText, QStringLiteral("--stations"));
    // This pointer owns the description and may be null. The options and the calls below borrow
    // it, so it has to stay in this scope until the last station is through.
    const std::unique_ptr<ParameterDescription> description = chosenDescription(parser);
    options.description = description.get();
    // The description is needed while parsing, because it decides how a number is scaled: in steps
    // of 0.01 Hz, 60.00 is 6000 steps and goes out as 1770.
    const StationWrite write(
        cellsOf(parametersToSet(parser.positionalArguments(), description.get())));
    // The same values go to every station, so the list names them all.
    if (description)
        write.checkLimits(*description, stationsText);

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    // Shared by both lambdas: updateStation adds to it station by station, and the tail reads the
    // sums when the tally is said.
    UpdateTotals totals;
    return forEachStation(
        stations, updateTallyWords(options, "written"), console,
        [&](qsizetype, const QString& station) {
            // The empty source means that the values came from the command line and not from a
            // named place, so a dry run leaves out its note on which side is A and which is B.
            return updateStation(write, line.session(), station, {}, options, console, totals);
        },
        [&] {
            // Called when the tally is worded, after the last step that ran, so the counts cover
            // the whole run even if it ended early.
            return updateTotalsTail(totals, options) + askedAgainTail(line.session().askedAgain());
        });
}

} // namespace tandrel::cli
