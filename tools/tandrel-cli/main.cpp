// tandrel-cli: reads, writes and verifies, compares, scans and backs up inverters from the command
// line, on the core parts of the window. See --help.

#include "command_line.h"
#include "commands.h"
#include "console.h"
#include "exit_code.h"

#include "binary_output.h"
#include "program_version.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace {

using namespace tandrel::cli;

constexpr char kHelp[] =
    "usage: tandrel-cli COMMAND [options]\n"
    "Commands:\n"
    "  read    --port DEV --station NN -o FILE         one station into a parameter file\n"
    "  write   FILE --port DEV --station NN [--verify | --dry-run]\n"
    "                                                  a parameter file into one station, or\n"
    "                                                  what it would change there\n"
    "  diff    A B | --dir D --port DEV                two parameter files or inverters\n"
    "                                                  (DEV@NN), or a backup folder and its\n"
    "                                                  stations\n"
    "  scan    --port DEV [--stations 00-31]           which stations answer\n"
    "  backup  --port DEV --stations LIST --dir D [--format mdb|csv] [--overwrite | --resume]\n"
    "                                                  stations into D/station-NN.mdb or .csv\n"
    "  restore --port DEV --dir D [--stations LIST] [--verify]\n"
    "                                                  each station file of D back to its\n"
    "                                                  station\n"
    "  get     --port DEV --stations LIST PARAM...     named parameters of each station\n"
    "  set     --port DEV --stations LIST PARAM=VALUE... [--verify | --dry-run]\n"
    "                                                  named parameters into each station\n"
    "  send    --port DEV --station NN REQUEST         one request typed by hand, and its reply\n"
    "  poll    --port DEV --station NN REQUEST... [--interval S] [--count N]\n"
    "                                                  requests again and again, a row a round\n"
    "  ports                                           the serial ports of this computer\n"
    "A parameter file's form is told by its name: .mdb, .csv or .json (the text of tandrel-file\n"
    "export). A station is 0 to 31, written 1 or 01. A --port that names an existing file (a\n"
    "pseudo-terminal's link, say) is that file; another is a serial device's name.\n"
    "Values are shown as stored and as a number, by default as the window's receive log shows\n"
    "them; write, diff, restore, get and set take --parameters FILE, a parameter description\n"
    "(tandrel-file describe), to show them in its units and to send no value outside its limits.\n"
    "tandrel-cli COMMAND --help tells more about each; tandrel-cli --version (-V) prints the\n"
    "version.\n"
    "Exit status: 0 done and equal, 1 differences found or stations failed, 2 wrong usage,\n"
    "3 the port or the line failed, 128 + N stopped by signal N (130 for SIGINT, 143 for\n"
    "SIGTERM, 129 for SIGHUP).\n";

using Command = int (*)(const QStringList&, Console&);

// The size is written out and has to change with the entries: one entry too many does not compile,
// and one too few leaves a null pair at the end, which an empty command would match and call. The
// names must differ, since the first match wins. kHelp is not made from this table, so a new
// command needs its lines there as well.
constexpr std::array<std::pair<const char*, Command>, 11> kCommands = {{
    {"read", readCommand},
    {"write", writeCommand},
    {"diff", diffCommand},
    {"scan", scanCommand},
    {"backup", backupCommand},
    {"restore", restoreCommand},
    {"ports", portsCommand},
    {"get", getCommand},
    {"set", setCommand},
    {"send", sendCommand},
    {"poll", pollCommand},
}};

} // namespace

// Chooses the command by the first argument and returns the exit status it gives. UsageError is
// caught here for all commands, so that wrong usage is reported in one way and ends with one
// status, wherever in a command it was thrown.
int main(int argc, char* argv[])
{
    // Set before the console exists and before anything is printed, so that it holds for all
    // output.
    useBinaryOutput();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tandrel-cli"));
    Console console;
    // Drops the program's own name, which Qt keeps as the first argument.
    const QStringList arguments = app.arguments().mid(1);
    // value(0) gives an empty string when there are no arguments, where at(0) would be out of
    // range. The empty string matches no name below and ends in the message that a command is
    // needed.
    const QString command = arguments.value(0);
    // Only the first argument is looked at: in `read --help` the option is left to the command,
    // which has a help text of its own.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        // chopped(1) takes off the newline that ends kHelp. The text must keep that newline, or
        // its last character would be lost here.
        console.ownText(QString::fromLatin1(kHelp).chopped(1));
        return kDone;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("-V")) {
        console.ownText(QStringLiteral("tandrel-cli ") + QLatin1String(kProgramVersion));
        return kDone;
    }
    for (const auto& [name, run] : kCommands) {
        if (command != QLatin1String(name))
            continue;
        try {
            // The command's name is taken off as well: from `scan --port P` the command gets
            // `--port P`. The first matching entry always leaves main, by this return or by the
            // one in the handler.
            return run(arguments.mid(1), console);
        } catch (const UsageError& error) {
            console.error(error.message);
            // One failure can bring several messages, such as one for each bad line of a csv file,
            // and all are printed after the main one.
            for (const QString& message : error.moreMessages)
                console.error(message);
            console.error(QStringLiteral("see tandrel-cli %1 --help").arg(command));
            return kUsage;
        }
    }
    // Reached only when no entry matched. An argument given as an empty string is reported like a
    // missing one.
    console.error(command.isEmpty() ? QStringLiteral("a command is needed")
                                    : QStringLiteral("no command ") + command);
    console.error(QStringLiteral("see tandrel-cli --help"));
    return kUsage;
}
