// inverter-sim: inverter stations of the computer link on one pseudo-terminal, as on a multidrop
// bus, for running and testing the program without hardware. See --help.

#include "options.h"
#include "protocol.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using namespace inverter_sim;
using Clock = std::chrono::steady_clock;

namespace {

// Pieces of one answer apart by this much when no baud rate paces them, so that the reader
// sees them as separate arrivals.
constexpr std::chrono::milliseconds kChunkGap{1};

volatile std::sig_atomic_t g_stop = 0;

void requestStop(int)
{
    g_stop = 1;
}

// Control characters by name, so that a logged frame reads like the protocol's description.
std::string printable(std::string_view bytes)
{
    static const char* const names[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                        "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                        "DLE", "DC1", "DC2", "DC3", "DC4", "NAK"};
    std::string text;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < std::size(names))
            text += std::string("<") + names[byte] + ">";
        else if (byte < 0x20 || byte >= 0x7F) {
            char hex[7];
            std::snprintf(hex, sizeof hex, "<%02X>", byte);
            text += hex;
        } else
            text += c;
    }
    return text;
}

class FrameLog {
public:
    explicit FrameLog(const std::string& path)
    {
        if (!path.empty()) {
            m_file.open(path, std::ios::app);
            if (!m_file)
                fail("cannot write the log " + path);
        }
    }
    void line(const char* direction, std::string_view bytes)
    {
        using namespace std::chrono;
        const auto now = system_clock::now();
        const std::time_t seconds = system_clock::to_time_t(now);
        const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&seconds));
        std::ostream& out = m_file.is_open() ? static_cast<std::ostream&>(m_file) : std::cerr;
        char ms[8];
        std::snprintf(ms, sizeof ms, ".%03lld", static_cast<long long>(millis));
        out << stamp << ms << ' ' << direction << ' ' << printable(bytes) << '\n';
        out.flush();
    }

private:
    std::ofstream m_file;
};

struct PendingWrite {
    Clock::time_point due;
    std::string bytes;
    bool logged; // the answer's first piece logs the whole answer
    std::string whole;
};

// The answers as they go out: delayed, paced, split into pieces.
class Sender {
public:
    explicit Sender(const Options& options) : m_options(options) {}

    // One station talks at a time: an answer waits until the line is free of the one before.
    void schedule(const std::string& answer, std::chrono::milliseconds extraDelay)
    {
        const Clock::time_point start =
            std::max(Clock::now() + m_options.replyDelay + extraDelay, m_lineFreeAt);
        const std::size_t piece = m_options.chunk ? m_options.chunk : answer.size();
        const auto charTime = m_options.baud ? std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(9.0 / double(m_options.baud)))
                                             : Clock::duration::zero();
        Clock::time_point due = start;
        for (std::size_t at = 0; at < answer.size(); at += piece) {
            const std::string bytes = answer.substr(at, piece);
            // A piece is handed over once its last character would have crossed the line.
            due = m_options.baud ? start + charTime * long(at + bytes.size())
                                 : start + kChunkGap * long(at / piece);
            m_queue.push_back({due, bytes, at == 0, answer});
        }
        m_lineFreeAt = due;
    }

    // The time until the next piece is due, to the microsecond so that the pacing does not lag
    // by a rounded-up millisecond per answer; nothing when none waits.
    std::optional<timespec> timeout() const
    {
        if (m_queue.empty())
            return std::nullopt;
        const auto left = std::max(Clock::duration::zero(), m_queue.front().due - Clock::now());
        const auto micros = std::chrono::ceil<std::chrono::microseconds>(left).count();
        return timespec{time_t(micros / 1000000), long(micros % 1000000) * 1000};
    }

    void writeDue(int fd, FrameLog& log)
    {
        while (!m_queue.empty() && m_queue.front().due <= Clock::now()) {
            const PendingWrite& piece = m_queue.front();
            if (piece.logged)
                log.line("->", piece.whole);
            if (::write(fd, piece.bytes.data(), piece.bytes.size()) < 0)
                std::cerr << "inverter-sim: write: " << std::strerror(errno) << '\n';
            m_queue.pop_front();
        }
    }

private:
    const Options& m_options;
    std::deque<PendingWrite> m_queue;
    Clock::time_point m_lineFreeAt{};
};

std::string garbageLine(std::minstd_rand& random)
{
    std::string line;
    std::uniform_int_distribution<int> printableByte(0x21, 0x7E);
    for (int i = 0; i < 9; ++i)
        line += char(printableByte(random));
    return line + "\r\n";
}

// The answer as a line fault leaves it: its ETX lost, or a stray character before the CR LF of
// an answer that has none.
void garble(std::string& answer)
{
    const std::size_t etx = answer.find(kEtx);
    if (etx != std::string::npos)
        answer.erase(etx, 1);
    else
        answer.insert(answer.size() - 2, 1, '?');
}

struct Pty {
    int master = -1;
    int slave = -1; // kept open, so that the master never sees a hang-up between connections
    std::string path;
};

Pty openPty()
{
    Pty pty;
    pty.master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (pty.master < 0 || ::grantpt(pty.master) != 0 || ::unlockpt(pty.master) != 0)
        fail(std::string("cannot create a pseudo-terminal: ") + std::strerror(errno));
    pty.path = ::ptsname(pty.master);
    pty.slave = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY);
    if (pty.slave < 0)
        fail("cannot open " + pty.path + ": " + std::strerror(errno));
    // Raw until the program sets its own line state: no echo, no line editing, no CR LF mapping.
    termios mode{};
    ::tcgetattr(pty.slave, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(pty.slave, TCSANOW, &mode);
    return pty;
}

void makeLink(const std::string& link, const std::string& target)
{
    struct stat existing {};
    if (::lstat(link.c_str(), &existing) == 0) {
        if (!S_ISLNK(existing.st_mode))
            fail(link + " exists and is no symlink");
        ::unlink(link.c_str());
    }
    if (::symlink(target.c_str(), link.c_str()) != 0)
        fail("cannot link " + link + ": " + std::strerror(errno));
}

void readValues(const std::string& path, ValueTable& table)
{
    std::ifstream in(path);
    std::string error;
    if (!in)
        fail("cannot read " + path);
    if (!table.load(in, error))
        fail(path + ": " + error);
}

Bus stationsOnTheLine(const Options& options)
{
    Bus bus;
    for (const std::string& station : options.stations) {
        ValueTable table = ValueTable::seeded(unsigned(std::stoi(station)));
        for (const StationFile& load : options.loads)
            if (load.station.empty() || load.station == station)
                readValues(load.path, table);
        bus.add(Inverter(station, std::move(table), options.faults));
    }
    return bus;
}

void writeValues(const std::string& path, const ValueTable& table)
{
    std::ofstream out(path);
    table.dump(out);
    if (!out)
        std::cerr << "inverter-sim: cannot write " << path << '\n';
}

void dumpValues(const Options& options, const Bus& bus)
{
    if (!options.dump.empty())
        writeValues(options.dump, bus.stations().front().table());
    if (!options.dumpDir.empty())
        for (const Inverter& inverter : bus.stations())
            writeValues(options.dumpDir + "/station-" + inverter.station() + ".txt",
                        inverter.table());
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = parseOptions(argc, argv);
    Bus bus = stationsOnTheLine(options);

    struct sigaction action {};
    action.sa_handler = requestStop; // no SA_RESTART: poll returns and the loop ends
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    const Pty pty = openPty();
    if (!options.link.empty())
        makeLink(options.link, pty.path);
    std::cout << pty.path << std::endl;

    // A drive of its own that answers as the first station does.
    std::optional<Inverter> twin;
    if (options.twin)
        twin.emplace(bus.stations().front().station(), bus.stations().front().table(),
                     options.faults);
    FrameLog log(options.log);
    LineAssembler lines;
    Sender sender(options);
    std::minstd_rand random(1);
    long frames = 0;
    long answers = 0;

    while (!g_stop) {
        pollfd watch{pty.master, POLLIN, 0};
        const std::optional<timespec> timeout = sender.timeout();
        const int ready = ::ppoll(&watch, 1, timeout ? &*timeout : nullptr, nullptr);
        if (ready < 0 && errno != EINTR)
            fail(std::string("poll: ") + std::strerror(errno));
        if (ready > 0 && (watch.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t got = ::read(pty.master, buffer, sizeof buffer);
            if (got > 0)
                lines.feed(std::string_view(buffer, std::size_t(got)));
        }
        while (const std::optional<std::string> frame = lines.next()) {
            log.line("<-", *frame);
            ++frames;
            if (options.silentAfter >= 0 && frames > options.silentAfter)
                continue;
            std::optional<std::string> answer = bus.answer(*frame);
            if (!answer)
                continue;
            ++answers;
            if (options.garbageEvery > 0 && answers % options.garbageEvery == 0)
                answer = garbageLine(random);
            else if (options.garbleEvery > 0 && answers % options.garbleEvery == 0)
                garble(*answer);
            if (options.noLf)
                answer->pop_back();
            // Whole babbled lines first, so that the answer lands inside a line of its own.
            if (options.babble > 0)
                answer->insert(0, Babble(unsigned(answers)).take(options.babble));
            const auto late = options.late.find(answers);
            sender.schedule(*answer, late == options.late.end() ? std::chrono::milliseconds(0)
                                                                : late->second);
            if (twin)
                if (const std::optional<std::string> again = twin->answer(*frame))
                    sender.schedule(*again, *options.twin);
        }
        sender.writeDue(pty.master, log);
    }

    dumpValues(options, bus);
    if (!options.link.empty())
        ::unlink(options.link.c_str());
    return 0;
}
