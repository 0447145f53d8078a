// diff: the values of two parameter files or inverters, side by side.

#include "command_line.h"
#include "commands.h"
#include "difference_line.h"
#include "exit_code.h"
#include "file_values.h"
#include "folder_diff.h"
#include "parameters_option.h"
#include "station_read.h"
#include "stop_signals.h"

#include "cli_model/shown_text.h"
#include "cli_model/value_differences.h"
#include "link/inverter_link.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <map>

namespace tandrel::cli {

namespace {

// diffCommand() fills %1 with the line options' help and %2 with that of --parameters.
const char* const kHelp =
    "usage: tandrel-cli diff A B [options]\n"
    "       tandrel-cli diff --dir D --port DEV [--stations LIST] [options]\n"
    "Lists the parameters whose values differ between A and B, each with its catalogue name, and\n"
    "those that only one side holds. A and B are each a parameter file or an inverter, written\n"
    "DEV@NN (station NN on the serial device DEV), which is read as `read` does; the line\n"
    "options apply to both inverters. A file is read in the form its name ends in: .mdb a\n"
    "parameter file, .csv or .json the text of tandrel-file export; another name is refused.\n"
    "Each value is shown as stored and as a number: \"A 1770 (6000)\", or with --parameters in\n"
    "the described unit, \"A 1770 (60.00 Hz)\".\n"
    "With --dir, each station file of the folder D (station-NN.mdb or station-NN.csv, as\n"
    "`backup` writes them) is compared with station NN on DEV: first one line per station\n"
    "(same, N differences, missing, no answer), then each station's differences, A the file,\n"
    "B the station. Every file is read before the first frame.\n"
    "  --dir D             the folder of the station files\n"
    "  --port DEV          the serial device of the stations, with --dir\n"
    "  --stations LIST     only these stations, e.g. 01,02,05 or 01-04,07 (default: every\n"
    "                      station file in D); one without its file is \"missing\"\n"
    "%1"
    "%2"
    "Exit status: 0 equal (with --dir: every station equals its file), 1 different, 2 wrong\n"
    "usage, 3 the port or the line failed, 128 + N stopped by signal N (130 for SIGINT).\n";

// The values of one side, or the exit status that ends the command.
struct Side {
    // Null means that this side could not be read and that `failure` holds the exit status; when
    // it is set, `failure` keeps its default and is not looked at.
    std::unique_ptr<ValueTable> values;
    int failure = kDone;
};

// Reads one side at a time for diffCommand(), from a file or over a serial line. The lines it
// opens stay open as long as the object lives, so a second inverter on the same device finds its
// line ready.
class Sides {
public:
    Sides(const QCommandLineParser& parser, const ParameterDescription* description,
          Console& console)
        : m_parser(parser), m_description(description), m_console(console)
    {
    }

    // An existing file of that name is a file, even with an "@" in its name.
    static bool isFile(const QString& side)
    {
        // A name that does not end in "@" and two digits counts as a file even when none exists:
        // "drive@7" is looked for as a file, while "drive@07" is station 07 on "drive" unless a
        // file has that name.
        return QFileInfo(side).isFile() || !inverterSide(side).hasMatch();
    }

    // Failures of the port or the line are reported here and come back as an exit status, while a
    // UsageError from opening the line passes through to the caller.
    Side values(const QString& side)
    {
        if (isFile(side))
            return {valuesFromFile(side, m_description).values};
        const QRegularExpressionMatch inverter = inverterSide(side);
        // Opening the port does not throw when it fails; the Line then carries the failure text
        // and must be asked before its session is used.
        Line& line = lineOf(inverter.captured(1));
        if (!line.failure().isEmpty()) {
            m_console.error(line.failure());
            return {nullptr, kLineFailure};
        }
        // The table is handed on only after a complete read. On the returns below it is dropped,
        // so a partly filled table is never compared.
        auto values = std::make_unique<ValueTable>();
        const CommandOutcome outcome = line.session().run(readPlan(), LineSession::Direction::Read,
                                                          inverter.captured(2), *values);
        // A stop is told apart before the general test for done(), since it has its own exit
        // status, taken from the signal, and its message says how far the read came.
        if (outcome.kind == CommandOutcome::Kind::Stopped) {
            m_console.error(QStringLiteral("stopped: %1; nothing compared")
                                .arg(readCount(outcome, inverter.captured(2))));
            return {nullptr, stoppedExitCode()};
        }
        if (!outcome.done()) {
            m_console.error(outcome.message);
            return {nullptr, failureExit(outcome)};
        }
        return {std::move(values)};
    }

private:
    static QRegularExpressionMatch inverterSide(const QString& side)
    {
        // The first group is greedy, so the last "@" parts device from station: "a@b@05" gives
        // device "a@b" and station "05". The expression is static and so compiled once.
        static const QRegularExpression kInverter(QStringLiteral("^(.+)@([0-9]{2})$"));
        return kInverter.match(side);
    }

    // Two stations on one bus share its line.
    Line& lineOf(const QString& device)
    {
        // operator[] puts in a null pointer for a device not seen before, and the Line is made on
        // that first use. It is held by pointer, so the reference returned stays valid when
        // further devices are added.
        auto& line = m_lines[device];
        if (!line)
            line = std::make_unique<Line>(m_parser, device);
        return *line;
    }

    // Parser, description and console are borrowed and must outlive this object; diffCommand()
    // declares them outside or before it. The description may be null.
    const QCommandLineParser& m_parser;
    const ParameterDescription* m_description;
    Console& m_console;
    std::map<QString, std::unique_ptr<Line>> m_lines;
};

} // namespace

int diffCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption dirOption(QStringLiteral("dir"), QString(), QStringLiteral("D"));
    // The line options' help is used only from its "  --baud" line on, as the text before that
    // does not belong in this help. Both texts go in with one arg() call, so a percent sign and
    // digit in the first is not taken for a place to fill.
    if (!parseCommand(
            parser, arguments,
            option::line() << dirOption << option::stations() << option::timeout()
                           << option::parameters(),
            QString::fromLatin1(kHelp).arg(
                QLatin1String(kLineOptionsHelp)
                    .mid(QLatin1String(kLineOptionsHelp).indexOf(QLatin1String("  --baud"))),
                QLatin1String(kParametersHelp))))
        return kDone;
    // Set before the two forms part, so that --quiet holds for the folder comparison too.
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (parser.isSet(dirOption)) {
        if (!parser.positionalArguments().isEmpty())
            throw UsageError{QStringLiteral("diff --dir takes no sides besides the folder")};
        // The description is a temporary that lives until the whole return expression is done, so
        // the bare pointer stays valid throughout diffFolder().
        return diffFolder(parser, chosenDescription(parser).get(), console);
    }
    // The parser accepts --stations in both forms, so its use without --dir has to be refused
    // here, with a hint at the form that names an inverter.
    if (parser.isSet(QStringLiteral("port")) || parser.isSet(QStringLiteral("stations")))
        throw UsageError{QStringLiteral("--port and --stations go with --dir; two sides name an "
                                        "inverter as DEV@NN")};
    const QStringList sides = parser.positionalArguments();
    if (sides.size() != 2)
        throw UsageError{QStringLiteral("diff takes two sides, A and B")};
    // Kept in a variable for the rest of the function, because both the reader and
    // differenceLine() use the bare pointer.
    const std::unique_ptr<ParameterDescription> description = chosenDescription(parser);

    Sides reader(parser, description.get(), console);
    // A file side first, so that a file that cannot be used ends the command before anything is
    // sent.
    std::array<Side, 2> read;
    // Only an inverter followed by a file turns the order round: for "ttyS0@01 a.mdb" it is {1,
    // 0}, so a.mdb is read first. Two files or two inverters are read as given.
    const bool fileLast = Sides::isFile(sides[1]) && !Sides::isFile(sides[0]);
    for (const std::size_t side :
         fileLast ? std::array<std::size_t, 2>{1, 0} : std::array<std::size_t, 2>{0, 1}) {
        // Stored under the side's own index, not the order of reading, so A stays the first
        // argument in the output even when B was read first.
        read[side] = reader.values(sides[side]);
        if (!read[side].values)
            return read[side].failure;
    }
    // Both tables are present here, since the loop returns at the first side without values.
    const std::vector<ValueDifference> differences =
        valueDifferences(*read[0].values, *read[1].values);
    for (const ValueDifference& d : differences)
        console.result(differenceLine(d, description.get()));
    // The summaries go out as remarks on standard error, so standard output holds difference lines
    // alone and is empty for equal sides; with --quiet the exit status still tells the two cases
    // apart.
    if (differences.empty()) {
        console.info(QStringLiteral("%1 and %2 hold the same values").arg(sides[0], sides[1]));
        return kDone;
    }
    // The names go in with the same arg() call as the count text, so a file name containing "%2"
    // is shown as it is and not filled in.
    console.info(QStringLiteral("%1 (A %2, B %3)")
                     .arg(differences.size() == 1
                              ? QStringLiteral("1 parameter differs")
                              : QStringLiteral("%1 parameters differ").arg(differences.size()),
                          sides[0], sides[1]));
    return kDifferent;
}

} // namespace tandrel::cli
