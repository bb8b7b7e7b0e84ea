#pragma once
// Wall-clock milliseconds and the median of a run's samples, for the benchmarks that time
// the parts of one iteration themselves.
#include <algorithm>
#include <chrono>
#include <vector>

inline double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
