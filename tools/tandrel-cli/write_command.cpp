// write: a parameter file's values into one station, and with --verify read back.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "file_values.h"
#include "parameter_label.h"

#include "link/inverter_link.h"
#include "model/shown_text.h"
#include "model/value_differences.h"

#include <algorithm>

namespace tandrel::cli {

namespace {

const char* const kHelp =
    "usage: tandrel-cli write FILE --port DEV --station NN [--verify] [options]\n"
    "Writes every value of the parameter file to station NN with the window's continuous write:\n"
    "the same requests in the same order, the file's values only. Each request must be\n"
    "acknowledged; a NAK, a reply that fails its checks or no reply ends the write there.\n"
    "FILE is a parameter file (.mdb) or, named .csv, the csv text of tandrel-file export; a csv\n"
    "line that cannot be used is named, and then nothing is sent.\n"
    "  --station NN        the station number, two digits\n"
    "  --verify            then read back every parameter written and list each that differs:\n"
    "                      number, link range, catalogue name, written, read\n"
    "%1"
    "Exit status: 0 written (and read back equal), 1 read back different, 2 wrong usage,\n"
    "3 the port or the line failed.\n";

// The cells that the plan writes, with the values it writes.
std::unique_ptr<ValueTable> writtenCells(const TransferPlan& plan, const ValueTable& values)
{
    auto written = std::make_unique<ValueTable>();
    for (const TransferItem& item : plan)
        if (item.kind == TransferItem::Kind::ParameterRequest)
            written->set(item.number, item.linkRange, values.at(item.number, item.linkRange));
    return written;
}

// The continuous read narrowed to the cells written.
TransferPlan readBackPlan(const ValueTable& written)
{
    TransferPlan plan = readPlan();
    std::erase_if(plan, [&](const TransferItem& item) {
        return item.kind == TransferItem::Kind::ParameterRequest
               && written.at(item.number, item.linkRange).isEmpty();
    });
    return plan;
}

} // namespace

int writeCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption verify(QStringLiteral("verify"));
    if (!parseCommand(parser, arguments,
                      option::line() << option::station() << verify
                                     << option::timeout(InverterLink::kReplyTimeout),
                      QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (parser.positionalArguments().size() != 1)
        throw UsageError{QStringLiteral("write takes one parameter file")};
    const QString station =
        stationNumber(parser.value(option::station().names().first()), QStringLiteral("--station"));
    const std::unique_ptr<ValueTable> values = valuesFromFile(parser.positionalArguments().first());

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    const TransferPlan plan = writePlan(*values, QuickFields{});
    auto unused = std::make_unique<ValueTable>();
    if (const Outcome outcome =
            line.session().run(plan, LineSession::Direction::Write, station, *unused);
        !outcome.done()) {
        console.error(outcome.message);
        return failureExit(outcome);
    }
    const std::unique_ptr<ValueTable> written = writtenCells(plan, *values);
    const auto parameters = std::count_if(plan.begin(), plan.end(), [](const TransferItem& item) {
        return item.kind == TransferItem::Kind::ParameterRequest;
    });
    console.info(QStringLiteral("station %1: %2 written")
                     .arg(station, counted(parameters, "parameter", "parameters")));
    if (!parser.isSet(verify))
        return kDone;

    auto readBack = std::make_unique<ValueTable>();
    if (const Outcome outcome = line.session().run(
            readBackPlan(*written), LineSession::Direction::Read, station, *readBack);
        !outcome.done()) {
        console.error(outcome.message);
        return failureExit(outcome);
    }
    const std::vector<ValueDifference> differences = valueDifferences(*written, *readBack);
    for (const ValueDifference& d : differences)
        console.result(printable(QStringLiteral("%1: written %2, read %3")
                                     .arg(parameterLabel(d.number, d.linkRange), d.left, d.right)));
    if (!differences.empty()) {
        console.error(
            QStringLiteral("station %1: %2 read back different")
                .arg(station, counted(qsizetype(differences.size()), "parameter", "parameters")));
        return kDifferent;
    }
    console.info(
        QStringLiteral("station %1: every parameter written reads back equal").arg(station));
    return kDone;
}

} // namespace tandrel::cli
