/*
 * Gives the commands their common line options, checks what was typed and opens the serial line. A
 * command joins option::line() with options of its own, passes them through parseCommand, and then
 * builds a Line from the same parser, which looks the values up again by name. That order matters,
 * since Line expects the options to be parsed and their defaults to be in place. Wrong input is
 * thrown as UsageError, whereas a line that cannot be used is kept in failure() for the command to
 * report.
 */
#include "command_line.h"

#include "exit_code.h"
#include "port_words.h"
#include "stop_signals.h"

#include "link/line_timing.h"
#include "platform/api/line_code_page.h"
#include "platform/api/line_settings_notation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>

#include <optional>

namespace tandrel::cli {

namespace {

constexpr int kHighestStation = 31;

// The rates the help lists, those the window's port settings offer.
constexpr std::array<int, 5> kListedBaudRates = {1200, 2400, 4800, 9600, 19200};

// Compares numbers, not texts, so 04800 is taken as 4800.
void requireListedBaud(const QString& text)
{
    bool ok = false;
    const int baud = text.toInt(&ok);
    if (!ok
        || std::find(kListedBaudRates.begin(), kListedBaudRates.end(), baud)
               == kListedBaudRates.end())
        throw UsageError{
            QStringLiteral("--baud needs 1200, 2400, 4800, 9600 or 19200, not \"%1\"").arg(text)};
}

// The command as it was given, each argument that a shell would split or expand quoted.
QString givenCommand()
{
    // An empty argument does not match either and is written as '', so it stays visible in the
    // log.
    static const QRegularExpression kPlain(QStringLiteral("^[A-Za-z0-9_@%+=:,./-]+$"));
    QStringList words{QCoreApplication::applicationName()};
    // Taken by value because replace() changes the string in place. An apostrophe closes the
    // quotes, is escaped and opens them again: it's becomes 'it'\''s'. The first argument is the
    // program's path, for which the application name already stands.
    for (QString argument : QCoreApplication::arguments().mid(1))
        words << (kPlain.match(argument).hasMatch()
                      ? argument
                      : QLatin1Char('\'')
                            + argument.replace(QLatin1Char('\''), QStringLiteral("'\\''"))
                            + QLatin1Char('\''));
    return words.join(QLatin1Char(' '));
}

// A name without a folder that an existing file bears, such as a pseudo-terminal's link made in
// the working folder, names that file; the serial port would take it for a device's name under
// /dev.
QString portDevice(const QString& given)
{
    // With a file ttyV0 in the working folder, "ttyV0" becomes "./ttyV0". An empty name exists
    // nowhere and stays empty, which lets Line refuse it.
    if (!given.contains(QLatin1Char('/')) && QFileInfo::exists(given))
        return QStringLiteral("./") + given;
    return given;
}

// Zero is accepted, as --retries 0 needs; a negative number or one too large for an int is
// refused. The option is named without its dashes, unlike in stationNumber and stationList, whose
// callers include them.
int wholeNumber(const QString& text, const QString& option)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    if (!ok || number < 0)
        throw UsageError{QStringLiteral("--%1 needs a whole number, not \"%2\"").arg(option, text)};
    return number;
}

// The options' line settings; the baud rate has been checked as the options were read, and the
// port itself refuses a number of data bits it does not offer.
LineSettings lineSettingsOf(const QCommandLineParser& parser)
{
    LineSettings settings;
    settings.baud = wholeNumber(parser.value(QStringLiteral("baud")), QStringLiteral("baud"));
    settings.dataBits =
        wholeNumber(parser.value(QStringLiteral("data-bits")), QStringLiteral("data-bits"));

    const QString parity = parser.value(QStringLiteral("parity"));
    // The length is tested first because front() needs a character. It also refuses a word such as
    // "even" instead of judging it by its first letter.
    const std::optional<Parity> parityBit =
        parity.size() == 1 ? parityOfLetter(parity.front()) : std::nullopt;
    if (!parityBit)
        throw UsageError{QStringLiteral("--parity needs N, E or O, not \"%1\"").arg(parity)};
    settings.parity = *parityBit;

    const QString stopBits = parser.value(QStringLiteral("stop-bits"));
    const std::optional<StopBits> stops = stopBitsOfText(stopBits);
    if (!stops)
        throw UsageError{QStringLiteral("--stop-bits needs 1 or 2, not \"%1\"").arg(stopBits)};
    settings.stopBits = *stops;
    return settings;
}

} // namespace

// The defaults named here are set in option::line(), and the timeouts quoted come from
// fittingReplyTimeout(). Nothing ties the text to either, so a change there needs one here. kHelp
// of a command inserts the text without a newline of its own, so it must end in one.
const char* const kLineOptionsHelp =
    "  --port DEV          the serial device, e.g. /dev/ttyUSB0, or an existing file of that\n"
    "                      name\n"
    "  --baud N            1200, 2400, 4800, 9600 or 19200 (default 4800)\n"
    "  --parity P          N, E or O (default N)\n"
    "  --data-bits N       7 or 8 (default 7)\n"
    "  --stop-bits N       1 or 2 (default 1)\n"
    "  --timeout-ms MS     how long to wait for each reply (default: the longest request and\n"
    "                      reply at the line's speed plus 300 ms for the drive to answer, so\n"
    "                      345 at 4800 baud 7N1 and 488 at 1200 baud 7N1)\n"
    "  --log FILE          append a line naming the command, the port and its low latency,\n"
    "                      then every frame sent and every line received, with timestamps; a\n"
    "                      write to it that fails stops the command after the request in\n"
    "                      flight, exit status 1; a FIFO is refused\n"
    "  --no-low-latency    do not ask the serial driver to pass on replies at once (Linux: a USB\n"
    "                      adapter otherwise holds each short reply back up to 16 ms)\n"
    "  --quiet             no progress bar and no remarks; results and errors still show\n"
    "  --retries N         ask again, after the line has been quiet for 1.5 times the timeout,\n"
    "                      for a request whose reply was lost, late or damaged, up to N times\n"
    "                      (default 2; 0 never): never one refused with a NAK, nor the first\n"
    "                      request of a station that has not answered yet; a write whose\n"
    "                      acknowledgement comes late counts as written\n";

const char* const kKeepGoingHelp =
    "  --keep-going        leave out a parameter answered with a NAK, a damaged reply (a wrong\n"
    "                      sum check, a garbled line) or not at all, name it, and write the\n"
    "                      others; a station whose first request gets no answer is given up\n"
    "                      at once\n";

const char* const kStopHelp =
    "SIGINT, SIGTERM or SIGHUP lets the exchange in flight finish, sends nothing more, closes the\n"
    "port, leaves no file half-written, says how far the command got and ends it with 128 + the\n"
    "signal's number; a second signal ends it at once. A signal ignored when the command\n"
    "starts (nohup) stays ignored.\n";

namespace option {

QCommandLineOption port()
{
    return {QStringLiteral("port"), QString(), QStringLiteral("DEV")};
}

QCommandLineOption station()
{
    return {QStringLiteral("station"), QString(), QStringLiteral("NN")};
}

// isSet() stays false while only the default list applies, so a command can still tell whether the
// user named stations.
QCommandLineOption stations(const QString& defaultList)
{
    return {QStringLiteral("stations"), QString(), QStringLiteral("LIST"), defaultList};
}

// Has no default on purpose of its reader: Line takes an empty value as the sign to work the
// timeout out from the line settings.
QCommandLineOption timeout()
{
    return {QStringLiteral("timeout-ms"), QString(), QStringLiteral("MS")};
}

QCommandLineOption keepGoing()
{
    // Written out in full because the constructor taking a name alone is explicit and does not
    // accept braces. Without a value name the option is a plain switch.
    return QCommandLineOption(QStringLiteral("keep-going"));
}

// The defaults are texts and pass through the same checks as typed values. Options without one,
// such as the port and the log, read as empty when absent.
QList<QCommandLineOption> line()
{
    return {
        port(),
        {QStringLiteral("baud"), QString(), QStringLiteral("N"), QStringLiteral("4800")},
        {QStringLiteral("parity"), QString(), QStringLiteral("P"), QStringLiteral("N")},
        {QStringLiteral("data-bits"), QString(), QStringLiteral("N"), QStringLiteral("7")},
        {QStringLiteral("stop-bits"), QString(), QStringLiteral("N"), QStringLiteral("1")},
        {QStringLiteral("log"), QString(), QStringLiteral("FILE")},
        {QStringLiteral("retries"), QString(), QStringLiteral("N"), QStringLiteral("2")},
        QCommandLineOption(QStringLiteral("no-low-latency")),
        QCommandLineOption(QStringLiteral("quiet")),
    };
}

} // namespace option

// Returns true when the command should go on and false when it has only printed its help. The help
// text must end in a newline, since its last character is cut off before printing.
bool parseCommand(QCommandLineParser& parser, const QStringList& arguments,
                  const QList<QCommandLineOption>& options, const QString& help)
{
    const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    // Makes -port mean --port; otherwise it would be read as the separate letters p, o, r and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(helpOption);
    parser.addOptions(options);
    // parse() passes over the first entry as the program's name, so one is put in front; without
    // it the first real argument would be lost.
    if (!parser.parse(QStringList{QCoreApplication::applicationName()} + arguments))
        throw UsageError{parser.errorText()};
    // Asked before the baud rate is checked, so --help works beside a wrong rate. An unknown
    // option is still refused first.
    if (parser.isSet(helpOption)) {
        Console().ownText(help.chopped(1));
        return false;
    }
    // Checked as it is read, so that also a command that opens no line (diff of two files)
    // refuses a rate the help does not list.
    const auto takesBaud = [](const QCommandLineOption& option) {
        return option.names().contains(QStringLiteral("baud"));
    };
    // Guards commands without a baud option: asking the parser for a name it does not know gives
    // an empty text, which would be refused as a rate.
    if (std::any_of(options.begin(), options.end(), takesBaud))
        requireListedBaud(parser.value(QStringLiteral("baud")));
    return true;
}

// Yields two digits, so "7" becomes "07", and this form is what station lists and file names
// compare. Only the digits 0 to 9 are let through, as toInt() alone would also accept "+5" or "
// 5".
QString stationNumber(const QString& text, const QString& option)
{
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (text.isEmpty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), digit)
        || text.toInt() > kHighestStation)
        throw UsageError{
            // The typed text goes in last, so a "%1" within it is not taken for a place to fill.
            QStringLiteral("%1 needs station numbers from 0 to %2 (1 or 01), not \"%3\"")
                .arg(option)
                .arg(kHighestStation)
                .arg(text)};
    return QStringLiteral("%1").arg(text.toInt(), 2, 10, QLatin1Char('0'));
}

// Keeps the order given: "07,01-03" yields 07, 01, 02, 03. An empty text or a stray comma leaves
// an empty item, which stationNumber refuses.
QStringList stationList(const QString& text, const QString& option)
{
    QStringList stations;
    // Sees stations in their two-digit form, so "1,01" is caught as a repeat, and so is "1-3,2".
    const auto add = [&](const QString& station) {
        if (stations.contains(station))
            throw UsageError{QStringLiteral("%1 names station %2 twice").arg(option, station)};
        stations << station;
    };
    for (const QString& item : text.split(QLatin1Char(','))) {
        // Splits at the first dash only; "1-2-3" leaves "2-3" as the upper end, which is no
        // station number.
        const qsizetype dash = item.indexOf(QLatin1Char('-'));
        if (dash < 0) {
            add(stationNumber(item, option));
            continue;
        }
        const int first = stationNumber(item.left(dash), option).toInt();
        const int last = stationNumber(item.mid(dash + 1), option).toInt();
        // Equal ends are allowed: "4-4" is station 04 alone.
        if (first > last)
            throw UsageError{QStringLiteral("%1: \"%2\" is no rising range").arg(option, item)};
        for (int n = first; n <= last; ++n)
            add(QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    }
    return stations;
}

// Meant for an outcome that ends the command. A log that could not be written gets the exit status
// 1 that the help of --log promises; anything else counts as a failure of the line.
int failureExit(const CommandOutcome& outcome)
{
    return outcome.kind == CommandOutcome::Kind::LogFailed ? kDifferent : kLineFailure;
}

// A constructed Line may still be unusable, so callers must look at failure() before they use the
// session.
Line::Line(const QCommandLineParser& parser, const QString& device)
    : m_device(portDevice(device)), m_progress(parser.isSet(QStringLiteral("quiet")))
{
    // Comes first, so that a signal arriving while the port is being opened is caught too.
    catchStopSignals();
    if (m_device.isEmpty())
        throw UsageError{QStringLiteral("--port DEV is needed")};
    const QString logPath = parser.value(QStringLiteral("log"));
    // Opened before the port, so a log that cannot be used leaves the device untouched.
    if (!m_log.open(logPath))
        throw UsageError{m_log.failure()};

    const LineSettings lineSettings = lineSettingsOf(parser);
    const QString timeout = parser.value(QStringLiteral("timeout-ms"));
    // Filled by position: device, line settings, timeout, low latency, retries.
    const SessionSettings settings{
        m_device, lineSettings,
        timeout.isEmpty()
            ? fittingReplyTimeout(lineSettings)
            : std::chrono::milliseconds(wholeNumber(timeout, QStringLiteral("timeout-ms"))),
        !parser.isSet(QStringLiteral("no-low-latency")),
        wholeNumber(parser.value(QStringLiteral("retries")), QStringLiteral("retries"))};
    m_session = std::make_unique<LineSession>(settings, m_log, m_progress);
    // Tested after the session is made, so session() has an object even now, but before open(), so
    // the port is left alone.
    if (!lineCodePageAvailable()) {
        m_failure = QStringLiteral("this build's Qt has no converter for code page 932 (ICU's "
                                   "windows-31j): nothing is sent");
        return;
    }
    // Settings the port refuses are the user's to correct and become a usage error; any other
    // failure stays in m_failure for the caller.
    m_failure = m_session->open();
    if (m_session->settingsRefused())
        throw UsageError{m_failure};
    // A header that cannot be written ends the command before its first frame.
    const char* const lowLatency = !settings.lowLatency      ? "off"
                                   : m_session->lowLatency() ? "on"
                                                             : "not available";
    // Also reached when the port did not open, so the log names that run as well. Only the
    // settings are put in capitals, as the case of letters in a device path matters.
    m_log.runStarts(givenCommand(),
                    m_device + QLatin1Char(' ') + lineSettingsWords(settings.line).toUpper()
                        + QStringLiteral(" | low latency: ") + QLatin1String(lowLatency));
}

} // namespace tandrel::cli
