// send: one request typed by hand, as the window's one-frame send sends it, and its reply.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "frame_log.h"
#include "stop_signals.h"
#include "typed_request.h"

namespace tandrel::cli {

namespace {

// sendCommand fills %1 with the line options and %2 with the text about stopping, in that order.
const char* const kHelp =
    "usage: tandrel-cli send --port DEV --station NN REQUEST [options]\n"
    "Sends one request frame to station NN as the window's one-frame send does: ENQ, the\n"
    "station, REQUEST as it is typed (instruction code and data, e.g. 07 reads Pr.7 of the\n"
    "link range selected, FF00 selects range 0), the sum check, CR LF; a REQUEST that holds a\n"
    "control character is refused with nothing sent. Whatever line comes first answers it; the\n"
    "line is printed with its control characters by name, then what it says: its data field\n"
    "as hexadecimal digits and as a number, an acknowledgement or a refusal. A request whose\n"
    "reply is lost is asked again as --retries says: give --retries 0 for one that must go\n"
    "out once.\n"
    "  --station NN        the station number, two digits\n"
    "%1"
    "%2"
    "Exit status: 0 a data reply or an acknowledgement came, 1 a NAK or a reply that fails its\n"
    "checks, 2 wrong usage, 3 no reply or the port failed, 128 + N stopped by signal N.\n";

} // namespace

// Sends one typed request and prints what came back. The reply is not held to a kind expected
// beforehand: its verdict decides the exit status, and the line is printed whether it is good or
// bad.
int sendCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    if (!parseCommand(parser, arguments, option::line() << option::station() << option::timeout(),
                      QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp),
                                                     QLatin1String(kStopHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    if (parser.positionalArguments().size() != 1)
        throw UsageError{QStringLiteral("send takes one REQUEST, e.g. 07")};
    // The option's name is taken from its own definition, so the lookup follows if the option is
    // renamed there.
    const QString station =
        stationNumber(parser.value(option::station().names().first()), QStringLiteral("--station"));
    // Checked before the port is opened, so a request that typedRequest refuses with a UsageError
    // puts nothing on the line.
    const QString request = typedRequest(parser.positionalArguments().first());

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    // ask() fills both: the checked reply gives the verdict and the words, while replyLine keeps
    // the line as it came, for printing.
    CheckedReply reply;
    QString replyLine;
    const CommandOutcome outcome =
        line.session().ask(station, request, AwaitedReply::Anything, reply, &replyLine);
    if (outcome.kind == CommandOutcome::Kind::Stopped) {
        console.error(QStringLiteral("stopped: nothing sent"));
        return stoppedExitCode();
    }
    // No usable reply came, so there is no line to print, and the exit status follows from the
    // kind of failure.
    if (!outcome.done()) {
        console.error(QStringLiteral("station %1: %2").arg(station, outcome.message));
        return failureExit(outcome);
    }
    // Two result lines go out, first the raw line with its control characters by name, then its
    // meaning. Both come before the verdict is judged, so a NAK or a damaged reply is shown as
    // well.
    console.result(frameText(replyLine));
    console.result(replyWords(reply, replyLine));
    // A NAK gives status 1 here although scan counts it as an answer: scan asks whether a station
    // is there, send whether the request was accepted.
    return reply.verdict == ReplyVerdict::Data || reply.verdict == ReplyVerdict::Acknowledged
               ? kDone
               : kDifferent;
}

} // namespace tandrel::cli
