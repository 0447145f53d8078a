#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

// Milliseconds of a piece of work run several times over.
struct Timing {
    double median;
    double slowest;
};

template <typename Work>
Timing timeRuns(int runs, Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}
