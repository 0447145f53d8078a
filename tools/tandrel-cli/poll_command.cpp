// poll: one or more requests typed by hand, sent again at an interval, a row of their replies
// each round.

#include "command_line.h"
#include "commands.h"
#include "exit_code.h"
#include "stop_signals.h"
#include "typed_request.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace tandrel::cli {

namespace {

// pollCommand() fills %1 with the line options' help through arg(), so a further percent sign
// followed by a digit in this text would be taken for a place marker.
const char* const kHelp =
    "usage: tandrel-cli poll --port DEV --station NN REQUEST... [--interval S] [--count N]\n"
    "       [--format text|csv] [options]\n"
    "Sends each REQUEST to station NN in turn, as `send` does, once a round, a round every\n"
    "--interval, and prints a row for each round: the time it began (local, to the\n"
    "millisecond), then for each request its reply's data field and number, ACK, or NAK and its\n"
    "error code. A request that gets no reply, or one that fails its checks, shows \"-\" (or "
    "\"?\")\n"
    "and is named on standard error; polling goes on.\n"
    "  --station NN        the station number, two digits\n"
    "  --interval S        seconds from the start of one round to the next, e.g. 0.5 (default 1)\n"
    "  --count N           end after N rounds (default: until a signal)\n"
    "  --format F          text (fields parted by tabs, the default) or csv (a header line)\n"
    "%1"
    "A signal ends polling after the exchange in flight.\n"
    "Exit status: 0 after --count rounds, 2 wrong usage, 3 the port failed, 128 + N ended by\n"
    "signal N (130 for SIGINT).\n";

// Seconds as typed into whole milliseconds, rounded to the nearest: "0.5" gives 500 and "0.0126"
// gives 13.
std::chrono::milliseconds intervalOf(const QString& text)
{
    bool ok = false;
    const double seconds = text.toDouble(&ok);
    if (!ok || !(seconds >= 0.01) || seconds > 86400)
        throw UsageError{
            QStringLiteral("--interval needs seconds from 0.01 to 86400, not \"%1\"").arg(text)};
    return std::chrono::milliseconds(qRound64(seconds * 1000));
}

// Refuses 0, which pollCommand() uses for "no limit". A number too large for int clears `ok` and
// is refused like a word.
int countOf(const QString& text)
{
    bool ok = false;
    const int count = text.toInt(&ok);
    if (!ok || count < 1)
        throw UsageError{
            QStringLiteral("--count needs a whole number from 1, not \"%1\"").arg(text)};
    return count;
}

// Waits until `deadline` has passed since `started`, or a stop has been asked for.
void waitUntil(const QElapsedTimer& started, std::chrono::milliseconds deadline)
{
    // A signal only notes itself, so the wait looks at it now and then.
    constexpr std::chrono::milliseconds kStopCheck{20};
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (;;) {
        // Worked out anew from the clock on each pass, so late timer wake-ups do not add up. With
        // 50 ms left the waits are about 20, 20 and 10 ms.
        const std::chrono::milliseconds left =
            deadline - std::chrono::milliseconds(started.elapsed());
        // A deadline that has already passed returns here without entering the event loop.
        if (left <= std::chrono::milliseconds(0) || stopSignal() != 0)
            return;
        timer.start(std::min(left, kStopCheck));
        loop.exec();
    }
}

} // namespace

// Checks the whole command line before the port is opened, so wrong usage sends nothing. Each
// round then asks the requests in order and prints one row, even when some of them failed.
int pollCommand(const QStringList& arguments, Console& console)
{
    QCommandLineParser parser;
    const QCommandLineOption interval(QStringLiteral("interval"), QString(), QStringLiteral("S"),
                                      QStringLiteral("1"));
    const QCommandLineOption count(QStringLiteral("count"), QString(), QStringLiteral("N"));
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("F"),
                                    QStringLiteral("text"));
    if (!parseCommand(parser, arguments,
                      option::line()
                          << option::station() << interval << count << format << option::timeout(),
                      QString::fromLatin1(kHelp).arg(QLatin1String(kLineOptionsHelp))))
        return kDone;
    console.setQuiet(parser.isSet(QStringLiteral("quiet")));
    const QString station =
        stationNumber(parser.value(option::station().names().first()), QStringLiteral("--station"));
    QStringList requests;
    for (const QString& text : parser.positionalArguments())
        requests << typedRequest(text);
    if (requests.isEmpty())
        throw UsageError{QStringLiteral("poll takes one or more REQUESTs, e.g. 07")};
    const std::chrono::milliseconds period = intervalOf(parser.value(interval));
    // 0 means no limit; countOf() never returns it, so the two cases cannot be confused.
    const int rounds = parser.isSet(count) ? countOf(parser.value(count)) : 0;
    const QString shape = parser.value(format);
    if (shape != QLatin1String("text") && shape != QLatin1String("csv"))
        throw UsageError{QStringLiteral("--format needs text or csv, not \"%1\"").arg(shape)};
    const bool csv = shape == QLatin1String("csv");

    Line line(parser, parser.value(QStringLiteral("port")));
    if (!line.failure().isEmpty()) {
        console.error(line.failure());
        return kLineFailure;
    }
    // The header has one column for the time and two for each request, so two requests make five.
    // Each branch of the request loop below has to add two fields to keep the rows in step with
    // it.
    if (csv) {
        QStringList header{QStringLiteral("time")};
        for (const QString& request : requests)
            header << request + QStringLiteral(" data") << request + QStringLiteral(" number");
        console.result(header.join(QLatin1Char(',')));
    }
    // Started once for all rounds, and not restarted, as the deadlines below count from here.
    QElapsedTimer started;
    started.start();
    for (int round = 0; rounds == 0 || round < rounds; ++round) {
        // Round n is due n periods after the start, not one period after the round before, so the
        // time the exchanges take does not shift the rows: with --interval 0.5, round 3 is due at
        // 1500 ms. After a round that overran, the next begins at once until the schedule is
        // caught up.
        waitUntil(started, period * round);
        // waitUntil() also returns early for a signal, so this test keeps a new round from
        // starting.
        if (stopSignal() != 0)
            break;
        QStringList row{QDateTime::currentDateTime().toString(Qt::ISODateWithMs)};
        for (const QString& request : requests) {
            CheckedReply reply;
            const CommandOutcome outcome =
                line.session().ask(station, request, AwaitedReply::Anything, reply);
            // Tested before the milder outcomes, as these failures end polling altogether. The row
            // under way is dropped; the rows before it are already printed.
            if (outcome.endsCommand()) {
                console.error(
                    QStringLiteral("station %1, %2: %3").arg(station, request, outcome.message));
                return failureExit(outcome);
            }
            // A stop is no fault of the request, so nothing goes to standard error. The two
            // placeholder fields let the row be finished and printed with the replies it already
            // has; the test at the start of the next round then ends the loop.
            if (outcome.kind == CommandOutcome::Kind::Stopped) {
                row << QStringLiteral("-") << QString();
                continue;
            }
            // Other failures cost only this request its fields: the message names it, and polling
            // goes on with the next one.
            if (!outcome.done()) {
                console.error(
                    QStringLiteral("station %1, %2: %3").arg(station, request, outcome.message));
                row << QStringLiteral("-") << QString();
                continue;
            }
            row << replyFields(reply);
        }
        if (csv)
            console.result(row.join(QLatin1Char(',')));
        else
            console.result(row);
    }
    // Also reached when the signal came during the last round of --count, which then exits as
    // stopped and not as done.
    if (stopSignal() != 0)
        return stoppedExitCode();
    return kDone;
}

} // namespace tandrel::cli
