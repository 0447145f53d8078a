#pragma once

#include "platform/api/comm_port.h"

#include <chrono>

// How long things take on a line of given settings: one character, and the wait for a reply that
// fits the line's speed.

namespace tandrel {

// The time one character takes: a start bit, the data bits, the parity bit when there is one,
// and the stop bits, at the baud rate (rounded up).
std::chrono::microseconds characterTime(const LineSettings& settings);

// The longest request frame (a write: ENQ, station, code, four digits, sum, CR LF) and the
// longest reply line (a data reply: STX, station, four digits, ETX, sum, CR LF).
inline constexpr int kLongestRequestCharacters = 13;
inline constexpr int kLongestReplyCharacters = 12;
// What a drive takes to answer once a request has come in: its waiting time, which its settings
// allow up to 150 ms, and the time it takes to carry the request out, with room to spare.
inline constexpr std::chrono::milliseconds kDriveAnswerTime{300};

// A reply timeout that fits the line: the longest request and the longest reply at its speed,
// plus the drive's answer time, rounded up to whole milliseconds. 345 ms at 4800 baud 7N1,
// 488 ms at 1200 baud 7N1.
std::chrono::milliseconds fittingReplyTimeout(const LineSettings& settings);

} // namespace tandrel
