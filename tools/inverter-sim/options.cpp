/*
 * Turns the simulator's command line into an Options value, or ends the program with a message.
 * parseOptions walks the arguments once, handing each value to a small parser that checks its form
 * and calls fail() on the first thing wrong. Checks that involve two options wait until the walk
 * is over, because options may come in any order. No error is passed back to the caller: whatever
 * parseOptions returns has gone through these checks.
 */
#include "options.h"

#include "program_version.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>

namespace inverter_sim {

namespace {

// Follows "usage: NAME [options]", NAME as the program was started: the package installs the
// simulator as tandrel-inverter-sim.
const char* const kOptions =
    "  --link PATH           make PATH a symlink to the pseudo-terminal (e.g. for TANDREL_COM1)\n"
    "  --station NN[,NN...]  the stations on the line, each with its own values (default 01)\n"
    "  --reply-delay MS      waiting time before each answer (default 0)\n"
    "  --baud N              send answers at the pace of N baud, 9 bits a character (7N1)\n"
    "  --chunk N             write answers in pieces of N characters\n"
    "  --load [NN=]FILE      start station NN, or every station, from the values in FILE\n"
    "                        (lines \"range parameter HHHH\"); may be given several times\n"
    "  --dump FILE           write the values to FILE on exit (also on SIGINT, SIGTERM);\n"
    "                        one station only\n"
    "  --dump-dir DIR        write each station's values to DIR/station-NN.txt on exit\n"
    "  --log FILE            log every frame there instead of on stderr\n"
    "  --silent-after N      answer nothing after the first N frames\n"
    "  --garbage-every N     send a line of garbage in place of every Nth answer\n"
    "  --garble-every N      every Nth answer comes damaged: without its ETX, an ACK or NAK\n"
    "                        with a stray \"?\" before its CR LF\n"
    "  --babble N            send N bytes of noise ahead of every answer: random bytes with\n"
    "                        a line feed after every 99, the answer behind the last of them\n"
    "  --no-lf               end answers with CR alone\n"
    "  --twin MS             a second drive set to the first station's number, with its values\n"
    "                        and the faults below, answers every frame MS milliseconds after it\n"
    "Faults about one parameter, in every station (may be given several times):\n"
    "  --corrupt-sum R:P     data replies for parameter P of link range R carry a wrong sum check\n"
    "  --wrong-station R:P   answers about it name the next station number\n"
    "  --nak R:P             answers about it are a NAK (data error); a write is not done\n"
    "  --drop-write R:P      a write of it is acknowledged but not done\n"
    "  --noise-before R:P    answers about it come behind one stray character, \"1\"\n"
    "  --late N:MS           the Nth answer on the line comes MS milliseconds late\n"
    "  --version             print the version\n"
    "Prints the pseudo-terminal's path on stdout once it is ready.\n";

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is kept;
// "/usr/bin/sim" gives "sim".
std::string programName(const char* argv0)
{
    // argv[0] may be null when the program is started with an empty argument list, and a
    // std::string must not be built from null.
    const std::string path = argv0 ? argv0 : "inverter-sim";
    return path.substr(path.find_last_of('/') + 1);
}

// Reads a whole decimal number of zero or more; the option's name is passed along only for the
// message.
long number(const std::string& text, const std::string& option)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol reads "" as 0 with end on the terminator, so emptiness needs its own test. For "12x"
    // end stops at the x, and the text is refused.
    if (text.empty() || *end || value < 0)
        fail(option + " needs a number, not \"" + text + "\"");
    return value;
}

// "A:B" as two numbers.
std::pair<long, long> numberPair(const std::string& text, const std::string& option)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos)
        fail(option + " needs two numbers joined by ':', not \"" + text + "\"");
    // Only the first colon splits: "3:120" gives 3 and 120, while "1:2:3" fails because "2:3" is
    // no number. An empty side is refused by number() too.
    return {number(text.substr(0, colon), option), number(text.substr(colon + 1), option)};
}

ParameterFault fault(ParameterFault::Kind kind, const std::string& text, const std::string& option)
{
    const auto [range, parameter] = numberPair(text, option);
    // A parameter that is not addressed in this link range is refused at the start, since a fault
    // set on it would never show.
    if (!addressedParameters().count({int(range), int(parameter)}))
        fail(option + ": link range " + std::to_string(range) + " has no parameter "
             + std::to_string(parameter));
    return {kind, int(range), int(parameter)};
}

bool isStation(const std::string& text)
{
    // isdigit is undefined for negative values, which a plain char can hold, hence the casts.
    return text.size() == 2 && std::isdigit(static_cast<unsigned char>(text[0]))
           && std::isdigit(static_cast<unsigned char>(text[1]));
}

// Splits at the commas and keeps the order given; main takes the first station for --dump and for
// the twin.
std::vector<std::string> stationList(const std::string& text)
{
    std::vector<std::string> stations;
    std::size_t from = 0;
    // The <= lets a trailing comma count: in "01," the second round starts at 3, the size, finds
    // an empty station and fails. An empty text fails in the same way.
    while (from <= text.size()) {
        // With no comma left, min turns npos into the end of the text. For "01,02" the second
        // round gets 5, and from becomes 6, which ends the loop.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string station = text.substr(from, comma - from);
        if (!isStation(station))
            fail("--station needs two-digit station numbers, not \"" + station + "\"");
        if (std::find(stations.begin(), stations.end(), station) != stations.end())
            fail("--station names " + station + " twice");
        stations.push_back(station);
        from = comma + 1;
    }
    return stations;
}

// An empty station in the result means the file is loaded into every station.
StationFile stationFile(const std::string& text)
{
    const std::size_t equals = text.find('=');
    // The prefix counts only as two digits right before the first '=': "02=a.txt" is for station
    // 02, while "set=1.txt" is a path as a whole. A path that itself begins like "02=" can be
    // given as "./02=...".
    if (equals == 2 && isStation(text.substr(0, 2)))
        return {text.substr(0, 2), text.substr(3)};
    return {"", text};
}

} // namespace

// Never returns, and the callers rely on it: they go on after a failed check as if it had passed.
void fail(const std::string& message)
{
    std::cerr << "inverter-sim: " << message << '\n';
    std::exit(2);
}

Options parseOptions(int argc, char** argv)
{
    Options options;
    const std::string program = programName(argv[0]);
    const std::string usage = "usage: " + program + " [options]\n" + kOptions;
    // Arguments are handled from left to right, so a fault before --help ends the program before
    // the help is printed. A repeated option replaces its earlier value, except that loads and
    // faults add up.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            std::exit(0);
        }
        if (arg == "--version") {
            std::cout << program << ' ' << kProgramVersion << '\n';
            std::exit(0);
        }
        if (arg == "--no-lf") {
            options.noLf = true;
            continue;
        }
        // The options without a value are dealt with above, so the rest need one more argument. An
        // unknown option in last place ends here as well, which is why the message names both
        // causes.
        if (i + 1 >= argc)
            fail("unknown option or missing value: " + arg + "\n" + usage);
        // The next argument is taken whatever it looks like, even with leading dashes; the
        // increment keeps the loop from reading it as an option.
        const std::string value = argv[++i];
        using Kind = ParameterFault::Kind;
        if (arg == "--link")
            options.link = value;
        else if (arg == "--station")
            options.stations = stationList(value);
        else if (arg == "--reply-delay")
            options.replyDelay = std::chrono::milliseconds(number(value, arg));
        else if (arg == "--baud")
            options.baud = number(value, arg);
        else if (arg == "--chunk")
            options.chunk = std::size_t(number(value, arg));
        else if (arg == "--load")
            options.loads.push_back(stationFile(value));
        else if (arg == "--dump")
            options.dump = value;
        else if (arg == "--dump-dir")
            options.dumpDir = value;
        else if (arg == "--log")
            options.log = value;
        else if (arg == "--silent-after")
            options.silentAfter = number(value, arg);
        else if (arg == "--garbage-every")
            options.garbageEvery = number(value, arg);
        else if (arg == "--twin")
            options.twin = std::chrono::milliseconds(number(value, arg));
        else if (arg == "--garble-every")
            options.garbleEvery = number(value, arg);
        else if (arg == "--babble")
            options.babble = std::size_t(number(value, arg));
        else if (arg == "--corrupt-sum")
            options.faults.push_back(fault(Kind::CorruptSum, value, arg));
        else if (arg == "--wrong-station")
            options.faults.push_back(fault(Kind::WrongStation, value, arg));
        else if (arg == "--nak")
            options.faults.push_back(fault(Kind::Nak, value, arg));
        else if (arg == "--drop-write")
            options.faults.push_back(fault(Kind::DropWrite, value, arg));
        else if (arg == "--noise-before")
            options.faults.push_back(fault(Kind::NoiseBefore, value, arg));
        else if (arg == "--late") {
            // main counts an answer before it looks it up here, so the first answer on the line is
            // 1 and an entry for 0 never matches. A second delay for the same answer replaces the
            // first.
            const auto [answer, ms] = numberPair(value, arg);
            options.late[answer] = std::chrono::milliseconds(ms);
        } else
            fail("unknown option: " + arg + "\n" + usage);
    }
    // Done after the loop because --load 02=FILE may stand before the --station that names 02.
    for (const StationFile& load : options.loads)
        if (!load.station.empty()
            && std::find(options.stations.begin(), options.stations.end(), load.station)
                   == options.stations.end())
            fail("--load " + load.station + "=" + load.path + ": station " + load.station
                 + " is not on the line");
    // main writes only the first station's table to this file, so with several stations the others
    // would be left out silently.
    if (!options.dump.empty() && options.stations.size() > 1)
        fail("--dump writes one station's values; use --dump-dir for several");
    return options;
}

} // namespace inverter_sim
