#pragma once

// The simulator's command line.

#include "protocol.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace inverter_sim {

// A value file to start from, for one station or (station empty) for all.
struct StationFile {
    std::string station;
    std::string path;
};

struct Options {
    std::string link;
    std::vector<std::string> stations{"01"};
    std::chrono::milliseconds replyDelay{0};
    long baud = 0;
    std::size_t chunk = 0;
    std::vector<StationFile> loads; // applied in the order given
    std::string dump;
    std::string dumpDir;
    std::string log;
    long silentAfter = -1;
    long garbageEvery = 0;
    long garbleEvery = 0;
    std::size_t babble = 0; // bytes of babble ahead of every answer
    bool noLf = false;
    std::vector<ParameterFault> faults;
    std::map<long, std::chrono::milliseconds> late; // answer number, from 1 -> extra wait
    // A second drive set to the first station's number, with its values and faults, answers this
    // much after it; none when not set.
    std::optional<std::chrono::milliseconds> twin;
};

// Exits with status 2 and a message on a wrong command line, with 0 after --help.
Options parseOptions(int argc, char** argv);

[[noreturn]] void fail(const std::string& message);

} // namespace inverter_sim
