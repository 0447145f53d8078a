// scan: which stations on the line answer.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "retry_rule.h"
#include "stop_signals.h"

#include "cli_model/shown_text.h"

namespace tandrel::cli {

namespace {

// The %1 is filled by scanCommand with the options common to the line commands. The exit statuses
// named at the end are the ones scanCommand returns, so a change to one needs the other.
const char* const kHelp =
    "usage: tandrel-cli scan --port DEV [--stations 00-31] [options]\n"
    "Asks each station for the value of instruction code 00, a read, which changes nothing on\n"
    "the inverter, and prints the number of each station that answers, one a line. A data reply\n"
    "or a NAK both count as an answer: a station in another link range may know no code 00.\n"
    "A reply that names another station is set aside, and reported if no answer follows.\n"
    "  --stations LIST     e.g. 00-31 (the default) or 01,02,05 or 01-04,07\n"
    "%1"
    "A station that does not answer costs one reply timeout; when none answers and lines were\n"
    "set aside, a slow drive or line may need a longer --timeout-ms.\n"
    "Exit status: 0 stations found, 1 none answered or a reply failed its checks, 2 wrong usage,\n"
    "3 the port failed, 128 + N stopped by signal N (130 for SIGINT).\n";

// Reading: a request with no data. Code 00 is the first parameter of link range 0, the range an
// inverter starts in.
const QString kProbe = QStringLiteral("00");

} // namespace

// Asks the stations one after another and sorts the outcome of each into three cases: an answer,
// printed and counted; silence, passed over without a word; and a reply that fails its checks or
// lines that were set aside, reported as an error. A stop or an outcome that ends the command
// leaves the loop at once.
int scanCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    // The 00-31 given here is the default of --stations, so the value read below is filled even
    // when the user names no stations.
    if (!parseCommand(parser, arguments,
                      option::line()
                          << option::stations(QStringLiteral("00-31")) << option::timeout(),
                      QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("scan takes no arguments besides its options")};
    const QStringList stations =
        stationList(parser.value(QStringLiteral("stations")), QStringLiteral("--stations"));

    // The port is opened after the arguments have been checked, so wrong usage is reported without
    // touching the line. A failure to open comes back as a text, and an empty text means the port
    // is ready.
    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    int found = 0;
    bool garbled = false;
    bool setAside = false; // lines came that answered no request: replies too late, perhaps
    for (const QString& station : stations) {
        // Made anew for each station, so that a verdict left by one station is not taken for the
        // next one's.
        CheckedReply reply;
        const CommandOutcome outcome =
            line.session().ask(station, kProbe, AwaitedReply::Data, reply);
        if (outcome.kind == CommandOutcome::Kind::Stopped) {
            // The index of the current station equals the number asked before it: with 00,01,02
            // and a stop at 02 the message says 2 of 3.
            console.error(QStringLiteral("stopped after asking %1 of %2 stations; %3 answered")
                              .arg(stations.indexOf(station))
                              .arg(stations.size())
                              .arg(found));
            return stoppedExitCode();
        }
        if (outcome.endsCommand()) {
            console.error(QStringLiteral("station %1: %2").arg(station, outcome.message));
            return failureExit(outcome);
        }
        // Of the replies that came through, a wrong sum alone is turned away here. A NAK therefore
        // counts as an answer, because it shows that a station of that number is there.
        if (outcome.done() && reply.verdict != ReplyVerdict::WrongSum) {
            console.result(station);
            ++found;
            continue;
        }
        if (!outcome.done() && !outcome.setAside)
            continue; // silent: no station of that number
        // One such station is enough for exit status 1, even when others were found.
        garbled = true;
        setAside = setAside || outcome.setAside;
        console.error(QStringLiteral("station %1: %2")
                          .arg(station, outcome.done()
                                            ? QStringLiteral("the reply's sum check does not fit")
                                            : outcome.message));
    }
    // The hint about the timeout is held back once a station has answered, since the timeout was
    // then long enough for at least that one.
    if (found == 0 && setAside)
        console.error(QStringLiteral("no station answered within %1 ms, but lines were set aside: "
                                     "replies that come late need a longer --timeout-ms")
                          .arg(line.session().replyTimeout().count()));
    // The noun follows the number of stations asked and the verb the number found, so one answer
    // out of 32 reads "1 of 32 stations answers".
    console.info(QStringLiteral("%1 of %2 %3")
                     .arg(found)
                     .arg(counted(stations.size(), "station", "stations"),
                          found == 1 ? QStringLiteral("answers") : QStringLiteral("answer"))
                 + askedAgainTail(line.session().askedAgain()));
    return found > 0 && !garbled ? kDone : kDifferent;
}

} // namespace tandrel::cli
