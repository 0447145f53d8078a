// bare_client: the complete read of station 01 done with blocking calls and nothing else, the
// yardstick the transfer benchmarks hold the front ends against. It shares no code with them:
// its own few lines make the 201 request frames, it writes each frame and reads until the line
// feed, and it checks no reply beyond a line arriving.
// Usage: bare_client DEVICE BAUD   (exit 0 after the last reply, 1 on any failure)

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace {

struct Block {
    int range; // -1: a block of numbers under the range selected before it
    int first;
    int last;
    int codeOffset;
};

// Range selections and the numbers read under each, read code = number - codeOffset.
constexpr Block kReadPlan[] = {
    {0, 0, 0, 0}, {-1, 0, 96, 0},      {1, 0, 0, 0},        {-1, 117, 156, 100},
    {2, 0, 0, 0}, {-1, 160, 160, 160}, {-1, 171, 192, 160}, {-1, 232, 251, 192},
    {3, 0, 0, 0}, {-1, 338, 342, 300}, {1, 0, 0, 0},        {-1, 900, 905, 808},
    {9, 0, 0, 0}, {-1, 922, 923, 900}, {-1, 990, 991, 900},
};

std::string frame(const std::string& text)
{
    const std::string body = "01" + text;
    unsigned sum = 0;
    for (const char c : body)
        sum += static_cast<unsigned char>(c);
    char tail[16];
    std::snprintf(tail, sizeof tail, "%02X\r\n", sum & 0xFF);
    return '\x05' + body + tail;
}

std::vector<std::string> requestFrames()
{
    std::vector<std::string> frames;
    char text[16];
    for (const Block& block : kReadPlan) {
        if (block.range >= 0) {
            std::snprintf(text, sizeof text, "FF%02d", block.range);
            frames.push_back(frame(text));
            continue;
        }
        for (int number = block.first; number <= block.last; ++number) {
            std::snprintf(text, sizeof text, "%02X", unsigned(number - block.codeOffset));
            frames.push_back(frame(text));
        }
    }
    return frames;
}

speed_t speedOf(long baud)
{
    switch (baud) {
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    default: return B0;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || speedOf(std::atol(argv[2])) == B0) {
        std::fprintf(stderr, "usage: bare_client DEVICE 4800|9600|19200|38400\n");
        return 1;
    }
    const int fd = ::open(argv[1], O_RDWR | O_NOCTTY);
    termios mode{};
    if (fd < 0 || ::tcgetattr(fd, &mode) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    ::cfmakeraw(&mode);
    ::cfsetspeed(&mode, speedOf(std::atol(argv[2])));
    mode.c_cc[VMIN] = 0;   // a read returns what has come, or nothing after VTIME
    mode.c_cc[VTIME] = 50; // tenths of a second
    ::tcsetattr(fd, TCSANOW, &mode);
    char buffer[256];
    for (const std::string& request : requestFrames()) {
        if (::write(fd, request.data(), request.size()) != ssize_t(request.size())) {
            std::perror("write");
            return 1;
        }
        for (bool lineEnded = false; !lineEnded;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got <= 0) {
                std::fprintf(stderr, "bare_client: no reply to %s", request.c_str() + 1);
                return 1;
            }
            for (ssize_t i = 0; i < got; ++i)
                lineEnded = lineEnded || buffer[i] == '\n';
        }
    }
    ::close(fd);
    return 0;
}
