// set: named parameters written to each of several stations.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "parameter_arguments.h"
#include "retry_rule.h"
#include "station_loop.h"
#include "station_update.h"
#include "station_write.h"

#include "link/inverter_link.h"

namespace tandrel::cli {

namespace {

const char* const kHelp =
    "usage: tandrel-cli set --port DEV --stations LIST PARAM=VALUE... [--verify | --dry-run]\n"
    "       [--changed-only] [--keep-going] [options]\n"
    "Writes the named parameters to each station in turn, one line per station, then a\n"
    "summary. PARAM is a number of the catalogue, e.g. 7 or 922; its link range follows from\n"
    "the catalogue. VALUE is four upper-case hexadecimal digits, e.g. 7=01F4. Every argument is\n"
    "checked before the first frame; only the range selections and the writes these parameters\n"
    "need go out (and with --verify the reads back, the range still selected). A station whose\n"
    "write fails is reported and the others are written.\n"
    "  --stations LIST     e.g. 01,02,05 or 01-04,07\n"
    "%1"
    "%2"
    "%3"
    "Exit status: 0 written to every station (and read back equal), or with --dry-run nothing\n"
    "would change; 1 some stations failed, read back different or refused parameters, or with\n"
    "--dry-run something would change; 2 wrong usage; 3 the port failed; 128 + N stopped by\n"
    "signal N (130 for SIGINT).\n";

} // namespace

int setCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    if (!parseCommand(parser, arguments,
                      option::line()
                          << option::stations() << updateOptionList() << option::timeout(),
                      QString::fromLatin1(kHelp).arg(updateOptionsHelp("the values given"),
                                                     QLatin1String(kLineOptionsHelp),
                                                     QLatin1String(kStopHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    const UpdateOptions options = updateOptionsOf(parser);
    if (!parser.isSet(QStringLiteral("stations")))
        throw UsageError{QStringLiteral("--stations LIST is needed")};
    const QStringList stations =
        stationList(parser.value(QStringLiteral("stations")), QStringLiteral("--stations"));
    const StationWrite write(cellsOf(parametersToSet(parser.positionalArguments())));

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    UpdateTotals totals;
    return forEachStation(
        stations, updateTallyWords(options, "written"), console,
        [&](qsizetype, const QString& station) {
            return updateStation(write, line.session(), station, {}, options, console, totals);
        },
        [&] {
            return updateTotalsTail(totals, options) + askedAgainTail(line.session().askedAgain());
        });
}

} // namespace tandrel::cli
