#pragma once

// The inverter side of the computer link, without any I/O: the parameter addressing of the link
// ranges, the value table, the answer to one request frame, and the stations of a multidrop bus.

#include <cstddef>
#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace inverter_sim {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;
inline constexpr char kEnq = 0x05;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;

// What a NoiseBefore fault puts in front of an answer: a digit, which a reader that takes every
// character after the header for the data would read as part of the value.
inline constexpr char kStrayCharacter = '1';

// Error characters of a NAK answer.
inline constexpr char kSumCheckError = '1';
inline constexpr char kFrameError = '3'; // not a frame of this protocol
inline constexpr char kCodeError = 'B';  // no such instruction code in the selected range
inline constexpr char kDataError = 'C';  // data of the wrong form

// Two upper-case hexadecimal digits: the low eight bits of the sum of the byte values.
std::string sumCheck(std::string_view text);

// The parameter that instruction code `code` (0x00..0x7F) reads in link range `range`.
std::optional<int> parameterOf(int range, int code);

// Every (link range, parameter) the link addresses, in order.
const std::set<std::pair<int, int>>& addressedParameters();

// The inverter's parameter values by (link range, parameter).
class ValueTable {
public:
    // Plausible values of a freshly reset inverter set to answer as `stationNumber`, for every
    // addressed parameter.
    static ValueTable seeded(unsigned stationNumber = 1);

    std::optional<unsigned> value(int range, int parameter) const;
    void setValue(int range, int parameter, unsigned value);

    // Lines "range parameter HHHH"; '#' starts a comment. Returns false and names the line on
    // error.
    bool load(std::istream& in, std::string& error);
    void dump(std::ostream& out) const;

private:
    std::map<std::pair<int, int>, unsigned> m_values;
};

// A deliberate fault in every answer about one parameter, to test how a program copes.
struct ParameterFault {
    enum class Kind {
        CorruptSum,   // a data reply whose sum check is off by one
        WrongStation, // an answer that names another station (its sum check fits that number)
        Nak,          // a data error NAK, and a write is not done
        DropWrite,    // a write is acknowledged but not done
        NoiseBefore,  // the answer comes behind one stray character, kStrayCharacter
    };
    Kind kind;
    int range;
    int parameter;
};

// Answers request frames as one station of the link does.
class Inverter {
public:
    Inverter(std::string station, ValueTable table, std::vector<ParameterFault> faults = {})
        : m_station(std::move(station)), m_table(std::move(table)), m_faults(std::move(faults))
    {
    }

    // `line` is one received line up to and including its LF. Nothing for a line that holds no
    // request frame or one addressed to another station.
    std::optional<std::string> answer(std::string_view line);

    const std::string& station() const { return m_station; }
    const ValueTable& table() const { return m_table; }
    int linkRange() const { return m_range; }

private:
    std::optional<std::string> answerFrame(std::string_view line);
    std::optional<ParameterFault::Kind> faultAt(int parameter) const;
    std::string otherStation() const;
    std::string nak(char error) const;
    std::string ack(const std::string& station) const;
    std::string dataReply(const std::string& station, unsigned value, bool corruptSum) const;

    std::string m_station;
    ValueTable m_table;
    std::vector<ParameterFault> m_faults;
    int m_range = 0;
    std::optional<int> m_lastParameter; // the one the frame answered last addressed
};

// Several stations on one line: each answers only the frames addressed to it, with its own
// value table and its own selected link range.
class Bus {
public:
    // False if the station is already on the bus.
    bool add(Inverter inverter);

    // As Inverter::answer, from whichever station the frame addresses.
    std::optional<std::string> answer(std::string_view line);

    const std::vector<Inverter>& stations() const { return m_stations; }

private:
    std::vector<Inverter> m_stations;
};

// A line that babbles: random bytes, any but LF, with an LF after every 99 of them. The same
// seed gives the same bytes.
class Babble {
public:
    static constexpr std::size_t kLineLength = 100; // LF included

    explicit Babble(unsigned seed = 1) : m_state(seed) {}
    // The next `count` bytes of the stream; a piece may end and the next begin inside a line.
    std::string take(std::size_t count);

private:
    unsigned m_state;
    std::size_t m_column = 0;
};

// Collects received bytes into lines ending in LF.
class LineAssembler {
public:
    void feed(std::string_view bytes) { m_pending.append(bytes); }
    std::optional<std::string> next();

private:
    std::string m_pending;
};

} // namespace inverter_sim
