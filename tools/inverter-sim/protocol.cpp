/*
 * Plays the inverters' side of the computer link. LineAssembler cuts the received bytes into
 * lines, Bus offers each line to its stations in turn, and the addressed Inverter checks the frame
 * and reads or writes its ValueTable. A frame carries only a short instruction code, and which
 * parameter that means depends on the link range chosen by an earlier frame, so the order of
 * frames matters. Configured faults bend the answers for single parameters, and Babble supplies
 * noise to send ahead of them.
 */
#include "protocol.h"

#include <array>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

namespace inverter_sim {

namespace {

// The parameter blocks of each link range: parameter = code + offset.
struct Block {
    int range;
    // First and last are parameter numbers, both inclusive.
    int first;
    int last;
    int offset;
};
// Within one range no code may fall into two blocks, since parameterOf takes the first match.
// Codes must also stay below 0x80, because the top bit marks a write; the highest here is 97, for
// parameter 905.
constexpr std::array<Block, 9> kBlocks = {{
    {0, 0, 96, 0},
    {1, 117, 156, 100},
    {1, 900, 905, 808},
    {2, 160, 160, 160},
    {2, 171, 192, 160},
    {2, 232, 251, 192},
    {3, 338, 342, 300},
    {9, 922, 923, 900},
    {9, 990, 991, 900},
}};

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Upper-case hexadecimal only, as the link's instruction codes and data are written.
std::optional<unsigned> readHex(std::string_view text)
{
    // Otherwise an empty text would read as 0. The length is not limited here, so callers check
    // for the two or four digits they expect.
    if (text.empty())
        return std::nullopt;
    unsigned value = 0;
    for (const char c : text) {
        const int digit = hexValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | unsigned(digit);
    }
    return value;
}

// The cast makes bytes from 0x80 up count as 128 to 255 even where char is signed.
unsigned byteSum(std::string_view text)
{
    unsigned sum = 0;
    for (const char c : text)
        sum += static_cast<unsigned char>(c);
    return sum;
}

// digits is a minimum width: a larger value prints longer, so callers mask first. The buffer holds
// eight digits and the terminator.
std::string hex(unsigned value, int digits)
{
    char text[9];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

} // namespace

// Keeps the low byte of the sum. For "01FF01", station 01 choosing range 1, the bytes add up to
// 0x14E, which gives "4E".
std::string sumCheck(std::string_view text)
{
    return hex(byteSum(text) & 0xFF, 2);
}

// In range 1 code 17 gives 117 from the first block. Code 92 would give 192 there, past 156, and
// so falls to the next block as 900.
std::optional<int> parameterOf(int range, int code)
{
    for (const Block& block : kBlocks) {
        const int parameter = code + block.offset;
        if (block.range == range && parameter >= block.first && parameter <= block.last)
            return parameter;
    }
    return std::nullopt;
}

// Built from kBlocks on the first call and then shared, so the command line's check and the seeded
// values follow the same table as the frames.
const std::set<std::pair<int, int>>& addressedParameters()
{
    static const std::set<std::pair<int, int>> all = [] {
        std::set<std::pair<int, int>> parameters;
        for (const Block& block : kBlocks)
            for (int p = block.first; p <= block.last; ++p)
                parameters.insert({block.range, p});
        return parameters;
    }();
    return all;
}

// Every parameter that a code can reach gets an entry, 0 unless set below.
ValueTable ValueTable::seeded(unsigned stationNumber)
{
    ValueTable table;
    for (const auto& key : addressedParameters())
        table.m_values[key] = 0;
    // Frequencies and times in units of 0.01 (Hz, s); 0xFFFF is the "not set" value.
    const std::array<std::pair<int, unsigned>, 16> rangeZero = {{
        {0, 600},     // torque boost 6.00 %
        {1, 12000},   // maximum frequency 120.00 Hz
        {3, 6000},    // base frequency 60.00 Hz
        {4, 6000},    // high speed 60.00 Hz
        {5, 3000},    // middle speed 30.00 Hz
        {6, 1000},    // low speed 10.00 Hz
        {7, 500},     // acceleration 5.00 s
        {8, 500},     // deceleration 5.00 s
        {9, 250},     // motor current 2.50 A
        {13, 50},     // starting frequency 0.50 Hz
        {18, 12000},  // high-speed maximum 120.00 Hz
        {19, 0xFFFF}, // base voltage: not set
        {20, 6000},   // reference frequency 60.00 Hz
        {26, 1500},   // a multi-speed 15.00 Hz
        {37, 0},      // speed display
        {79, 2},      // operation mode
    }};
    for (const auto& [parameter, value] : rangeZero)
        table.m_values[{0, parameter}] = value;
    // The communication parameters as the window's notes ask for them, at the program's 4800 baud.
    table.m_values[{1, 117}] = stationNumber;
    table.m_values[{1, 118}] = 48;  // 4800 baud
    table.m_values[{1, 122}] = 999; // no communication check
    table.m_values[{1, 123}] = 10;  // waiting time 10 ms
    table.m_values[{1, 124}] = 2;   // CR and LF after each reply
    table.m_values[{9, 990}] = 1;
    return table;
}

std::optional<unsigned> ValueTable::value(int range, int parameter) const
{
    const auto it = m_values.find({range, parameter});
    if (it == m_values.end())
        return std::nullopt;
    return it->second;
}

// Masked to 16 bits, so that a value always fits the four digits of a reply and of the dump.
void ValueTable::setValue(int range, int parameter, unsigned value)
{
    m_values[{range, parameter}] = value & 0xFFFF;
}

// Lays the file's values over those already present; a later line for the same parameter wins. On
// a bad line it stops with false and the error, and the lines before it stay applied.
bool ValueTable::load(std::istream& in, std::string& error)
{
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        int range = 0;
        int parameter = 0;
        std::string value;
        // On a blank line the extraction runs into the end of the text and sets eof. On a word
        // such as "none" it stops before the end, and the line is reported as an error.
        if (!(fields >> range)) {
            if (fields.eof())
                continue; // a blank or comment line
        } else if (fields >> parameter >> value) {
            // Read as text first so that the length can be checked: "01F4" is 500, while "1F4" is
            // refused, as is a fourth field.
            const std::optional<unsigned> parsed = readHex(value);
            std::string rest;
            if (parsed && value.size() == 4 && !(fields >> rest)) {
                m_values[{range, parameter}] = *parsed;
                continue;
            }
        }
        error = "line " + std::to_string(number) + ": expected \"range parameter HHHH\"";
        return false;
    }
    return true;
}

// Writes what load accepts, the heading being a comment to it, so a dump can serve as a start
// file.
void ValueTable::dump(std::ostream& out) const
{
    out << "# link range, parameter, value (hexadecimal)\n";
    for (const auto& [key, value] : m_values)
        out << key.first << ' ' << key.second << ' ' << hex(value, 4) << '\n';
}

// Looks in the currently selected range, and the first matching fault wins, so a parameter shows
// one fault at a time.
std::optional<ParameterFault::Kind> Inverter::faultAt(int parameter) const
{
    for (const ParameterFault& fault : m_faults)
        if (fault.range == m_range && fault.parameter == parameter)
            return fault.kind;
    return std::nullopt;
}

// 07 becomes "08", and 99 wraps to "00" to stay at two digits.
std::string Inverter::otherStation() const
{
    // Stations are two decimal digits.
    const unsigned number = unsigned(m_station[0] - '0') * 10 + unsigned(m_station[1] - '0');
    char text[4];
    std::snprintf(text, sizeof text, "%02u", (number + 1) % 100);
    return text;
}

std::string Inverter::ack(const std::string& station) const
{
    return std::string(1, kAck) + station + "\r\n";
}

std::string Inverter::nak(char error) const
{
    return std::string(1, kNak) + m_station + error + "\r\n";
}

// The sum covers the station and the digits, but neither kStx nor kEtx. Station 01 with value 500
// sends "0101F4" and the sum "3C". Adding 1 before the mask makes the corrupt sum "3D", and it
// differs for every value, as FF turns into 00.
std::string Inverter::dataReply(const std::string& station, unsigned value, bool corruptSum) const
{
    const std::string reply = station + hex(value, 4);
    const std::string sum = hex((byteSum(reply) + (corruptSum ? 1 : 0)) & 0xFF, 2);
    return std::string(1, kStx) + reply + kEtx + sum + "\r\n";
}

std::optional<std::string> Inverter::answerFrame(std::string_view line)
{
    // Cleared first, so that answer() does not apply the noise fault of an earlier frame's
    // parameter to this one.
    m_lastParameter.reset();
    // ENQ, station (2), instruction code (2), data, sum check (2), CR LF. Noise before the ENQ is
    // no part of the frame, and a line without one is no request at all.
    const std::size_t enq = line.rfind(kEnq);
    // The last ENQ counts, so a request broken off and started again on the same line is read from
    // its second start.
    if (enq == std::string_view::npos)
        return std::nullopt;
    const std::string_view frame = line.substr(enq);
    // Only the addressed station answers, a malformed frame too.
    if (frame.substr(1, 2) != m_station)
        return std::nullopt;
    if (frame.size() < 5 || frame.substr(frame.size() - 2) != "\r\n")
        return nak(kFrameError);
    const std::string_view body = frame.substr(1, frame.size() - 3);
    // Station, code and sum take two characters each. This minimum keeps the substr calls below
    // within the text.
    if (body.size() < 6)
        return nak(kFrameError);
    const std::string_view payload = body.substr(0, body.size() - 2);
    // Checked before code and data are looked at, so a damaged frame changes neither the range nor
    // a value.
    if (body.substr(body.size() - 2) != sumCheck(payload))
        return nak(kSumCheckError);

    const std::optional<unsigned> code = readHex(payload.substr(2, 2));
    const std::string_view data = payload.substr(4);
    if (!code)
        return nak(kCodeError);
    // Must come before the mask below, which would turn 0xFF into an ordinary write of code 0x7F.
    // Ranges without blocks, such as 4, are accepted, but every parameter code sent there then
    // gets a code error.
    if (*code == 0xFF) {
        const std::optional<unsigned> range = readHex(data);
        if (data.size() != 2 || !range || *range > 9)
            return nak(kDataError);
        m_range = int(*range);
        return ack(m_station);
    }
    // The top bit tells a write from a read, and the other seven name the parameter. In range 1,
    // 0x11 reads parameter 117 and 0x91 writes it.
    const std::optional<int> parameter = parameterOf(m_range, int(*code & 0x7F));
    if (!parameter)
        return nak(kCodeError);
    // Set before any refusal about the parameter, so that the stray character also precedes an
    // error answer.
    m_lastParameter = parameter;
    const std::optional<ParameterFault::Kind> fault = faultAt(*parameter);
    if (fault == ParameterFault::Kind::Nak)
        return nak(kDataError);
    const std::string station =
        fault == ParameterFault::Kind::WrongStation ? otherStation() : m_station;
    if (*code < 0x80) {
        if (!data.empty())
            return nak(kDataError);
        const unsigned value = m_table.value(m_range, *parameter).value_or(0);
        return dataReply(station, value, fault == ParameterFault::Kind::CorruptSum);
    }
    const std::optional<unsigned> value = readHex(data);
    // The data is checked before the drop-write fault is considered, so a malformed write is
    // refused even when a good one would be dropped.
    if (data.size() != 4 || !value)
        return nak(kDataError);
    if (fault != ParameterFault::Kind::DropWrite)
        m_table.setValue(m_range, *parameter, *value);
    return ack(station);
}

// The stray character goes in front of the finished reply, so the sum check inside stays correct.
std::optional<std::string> Inverter::answer(std::string_view line)
{
    std::optional<std::string> reply = answerFrame(line);
    if (reply && m_lastParameter && faultAt(*m_lastParameter) == ParameterFault::Kind::NoiseBefore)
        reply->insert(reply->begin(), kStrayCharacter);
    return reply;
}

// Leaves the line unchanged and returns false when the station number is taken.
bool Bus::add(Inverter inverter)
{
    for (const Inverter& present : m_stations)
        if (present.station() == inverter.station())
            return false;
    m_stations.push_back(std::move(inverter));
    return true;
}

// Station numbers are unique, so at most one station replies. When none is addressed, the line
// stays silent, as on a real bus.
std::optional<std::string> Bus::answer(std::string_view line)
{
    for (Inverter& inverter : m_stations)
        if (std::optional<std::string> reply = inverter.answer(line))
            return reply;
    return std::nullopt;
}

// Line feeds count towards the requested bytes. The column and the generator's state live in the
// object, so a further call continues where the last one ended.
std::string Babble::take(std::size_t count)
{
    std::string bytes;
    bytes.reserve(count);
    while (bytes.size() < count) {
        if (++m_column == kLineLength) {
            m_column = 0;
            bytes += '\n';
            continue;
        }
        // A linear congruential generator: the same bytes on every platform.
        m_state = m_state * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the low bits of such a generator repeat after short
        // periods.
        const char byte = char(m_state >> 16 & 0xFF);
        // A line feed by chance would break the fixed line length, so a space takes its place.
        bytes += byte == '\n' ? ' ' : byte;
    }
    return bytes;
}

// Hands out one line a call, line feed included, since answerFrame wants to see the CR LF. After
// "A\nB" it returns "A\n" and keeps "B" until the rest arrives. Callers repeat it until it returns
// nothing, as one read may bring several lines.
std::optional<std::string> LineAssembler::next()
{
    const std::size_t lf = m_pending.find('\n');
    if (lf == std::string::npos)
        return std::nullopt;
    std::string line = m_pending.substr(0, lf + 1);
    m_pending.erase(0, lf + 1);
    return line;
}

} // namespace inverter_sim
