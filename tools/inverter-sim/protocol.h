#pragma once

// The inverter side of the computer link, without any I/O: the parameter addressing of the link
// ranges, the value table, and the answer to one request frame.

#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace inverter_sim {

inline constexpr char kStx = 0x02;
inline constexpr char kEtx = 0x03;
inline constexpr char kEnq = 0x05;
inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;

// Error characters of a NAK answer.
inline constexpr char kSumCheckError = '1';
inline constexpr char kFrameError = '3';     // not a frame of this protocol
inline constexpr char kCodeError = 'B';      // no such instruction code in the selected range
inline constexpr char kDataError = 'C';      // data of the wrong form

// Two upper-case hexadecimal digits: the low eight bits of the sum of the byte values.
std::string sumCheck(std::string_view text);

// The parameter that instruction code `code` (0x00..0x7F) reads in link range `range`.
std::optional<int> parameterOf(int range, int code);

// Every (link range, parameter) the link addresses, in order.
const std::set<std::pair<int, int>>& addressedParameters();

// The inverter's parameter values by (link range, parameter).
class ValueTable {
public:
    // Plausible values of a freshly reset inverter, for every addressed parameter.
    static ValueTable seeded();

    std::optional<unsigned> value(int range, int parameter) const;
    void setValue(int range, int parameter, unsigned value);

    // Lines "range parameter HHHH"; '#' starts a comment. Returns false and names the line on error.
    bool load(std::istream& in, std::string& error);
    void dump(std::ostream& out) const;

private:
    std::map<std::pair<int, int>, unsigned> m_values;
};

// Answers request frames as one station of the link does.
class Inverter {
public:
    Inverter(std::string station, ValueTable& table) : m_station(std::move(station)), m_table(table) {}

    // `line` is one received line up to and including its LF. Nothing for a line that holds no
    // request frame or one addressed to another station.
    std::optional<std::string> answer(std::string_view line);

    int linkRange() const { return m_range; }

private:
    std::string nak(char error) const;
    std::string ack() const;

    std::string m_station;
    ValueTable& m_table;
    int m_range = 0;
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
