#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

// The middle value of a benchmark's timings (the upper middle for an even count); 0 for none.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs the steps one after the other, `runs` times, and returns each step's median in ms.
inline std::vector<double> interleavedMedians(int runs,
                                              const std::vector<std::function<void()>>& steps)
{
    std::vector<std::vector<double>> times(steps.size());
    for (int run = 0; run < runs; ++run)
        for (size_t i = 0; i < steps.size(); ++i) {
            QElapsedTimer timer;
            timer.start();
            steps[i]();
            times[i].push_back(timer.nsecsElapsed() / 1e6);
        }
    std::vector<double> medians;
    for (const std::vector<double>& column : times)
        medians.push_back(median(column));
    return medians;
}
