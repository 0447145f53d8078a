// frame_probe: a preloaded library (LD_PRELOAD) that watches one program's exchanges from inside
// it, the same way for every program the benchmarks compare, without a tracer slowing it down:
//  - the turnaround: from the return of a read that brought a line feed on the line to the return
//    of the write of the next request frame (a write starting with ENQ) on the same descriptor;
//  - the allocations: the process's count of malloc, calloc, realloc and the aligned allocations
//    at the second request frame and at the last, so that the count per exchange leaves out
//    start-up, shut-down and the first exchange, where a program builds what it keeps (a code
//    page's table, say);
//  - the read's span, from the first frame written to the last line feed read, and its CPU time
//    from the first frame written to the last (taken after the frame, outside the turnaround).
// The figures go to the file that FRAME_PROBE_REPORT names when the program ends, or when a
// program that loaded the probe into itself asks for them (frame_probe_take).
// Report lines: "turnaround NS" for each frame after a line feed, "allocations SECOND LAST FRAMES",
// "span FIRST_FRAME_NS LAST_LINE_FEED_NS", "cpu FIRST_FRAME_US LAST_FRAME_US".

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

constexpr char kEnq = 0x05;
constexpr int kMaxFrames = 8192;

std::atomic<long> g_allocations{0};

// Written by the thread that does the line's I/O; read once it is done.
int g_lineFd = -1;
long g_lineFeedReadNs = -1;
long g_turnaroundNs[kMaxFrames];
int g_turnarounds = 0;
long g_secondFrameAllocations = 0;
long g_lastFrameAllocations = 0;
int g_frames = 0;
long g_firstFrameNs = 0;
long g_lastLineFeedNs = 0;
long g_firstFrameCpuUs = 0;
long g_lastFrameCpuUs = 0;

long nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000L + now.tv_nsec;
}

long cpuUs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec
           + usage.ru_stime.tv_usec;
}

void readDone(int fd, const void* buffer, ssize_t got)
{
    if (got > 0 && fd == g_lineFd && memchr(buffer, '\n', size_t(got))) {
        g_lineFeedReadNs = nowNs();
        g_lastLineFeedNs = g_lineFeedReadNs;
    }
}

void frameWritten(int fd)
{
    const long allocations = g_allocations.load(std::memory_order_relaxed);
    const long now = nowNs();
    if (fd == g_lineFd && g_lineFeedReadNs >= 0 && g_turnarounds < kMaxFrames)
        g_turnaroundNs[g_turnarounds++] = now - g_lineFeedReadNs;
    g_lineFd = fd;
    g_lineFeedReadNs = -1;
    g_lastFrameAllocations = allocations;
    g_lastFrameCpuUs = cpuUs();
    if (g_frames == 0) {
        g_firstFrameNs = now;
        g_firstFrameCpuUs = g_lastFrameCpuUs;
    } else if (g_frames == 1) {
        g_secondFrameAllocations = allocations;
    }
    ++g_frames;
}

template <typename Function> Function next(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

void writeReport(const char* path)
{
    FILE* out = fopen(path, "w");
    if (!out)
        return;
    for (int i = 0; i < g_turnarounds; ++i)
        fprintf(out, "turnaround %ld\n", g_turnaroundNs[i]);
    fprintf(out, "allocations %ld %ld %d\n", g_secondFrameAllocations, g_lastFrameAllocations,
            g_frames);
    fprintf(out, "span %ld %ld\n", g_firstFrameNs, g_lastLineFeedNs);
    fprintf(out, "cpu %ld %ld\n", g_firstFrameCpuUs, g_lastFrameCpuUs);
    fclose(out);
}

struct ReportAtExit {
    ~ReportAtExit()
    {
        const char* path = getenv("FRAME_PROBE_REPORT");
        if (path && g_frames > 0)
            writeReport(path);
    }
} g_reportAtExit;

} // namespace

extern "C" {

// Writes the figures gathered since the last call to `path` and starts afresh.
__attribute__((visibility("default"))) void frame_probe_take(const char* path)
{
    writeReport(path);
    g_turnarounds = 0;
    g_frames = 0;
    g_lineFd = -1;
    g_lineFeedReadNs = -1;
}

__attribute__((visibility("default"))) ssize_t read(int fd, void* buffer, size_t size)
{
    static const auto real = next<ssize_t (*)(int, void*, size_t)>("read");
    const ssize_t got = real(fd, buffer, size);
    readDone(fd, buffer, got);
    return got;
}

__attribute__((visibility("default"))) ssize_t __read_chk(int fd, void* buffer, size_t size,
                                                          size_t bufferSize)
{
    static const auto real = next<ssize_t (*)(int, void*, size_t, size_t)>("__read_chk");
    const ssize_t got = real(fd, buffer, size, bufferSize);
    readDone(fd, buffer, got);
    return got;
}

__attribute__((visibility("default"))) ssize_t write(int fd, const void* buffer, size_t size)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    const ssize_t written = real(fd, buffer, size);
    if (written > 0 && static_cast<const char*>(buffer)[0] == kEnq)
        frameWritten(fd);
    return written;
}

__attribute__((visibility("default"))) void* malloc(size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

__attribute__((visibility("default"))) void* calloc(size_t count, size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

__attribute__((visibility("default"))) void* realloc(void* pointer, size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

__attribute__((visibility("default"))) void* memalign(size_t alignment, size_t size) noexcept
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

__attribute__((visibility("default"))) void* aligned_alloc(size_t alignment, size_t size) noexcept
{
    return memalign(alignment, size);
}

__attribute__((visibility("default"))) int posix_memalign(void** result, size_t alignment,
                                                          size_t size) noexcept
{
    void* pointer = memalign(alignment, size);
    if (!pointer)
        return 12; // ENOMEM
    *result = pointer;
    return 0;
}

} // extern "C"
