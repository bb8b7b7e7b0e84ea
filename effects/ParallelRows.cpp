#include "effects/ParallelRows.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

int64_t& parallelMinPixels()
{
    static int64_t minPixels = 256 * 1024;
    return minPixels;
}

int WorkerCountFor(int64_t pixels)
{
    if (pixels < parallelMinPixels())
        return 1;
    const int cores = int(std::thread::hardware_concurrency());
    return std::clamp(cores, 1, 32);
}

void RunWorkers(int count, const std::function<void(int)>& worker)
{
    if (count <= 1) {
        worker(0);
        return;
    }
    std::exception_ptr failure;
    std::mutex failureLock;
    auto run = [&](int index) {
        try {
            worker(index);
        } catch (...) {
            std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(count - 1);
    for (int i = 1; i < count; ++i)
        threads.emplace_back(run, i);
    run(0);
    for (std::thread& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
}

void ParallelRows(int rows, int64_t pixels, const std::function<void(int, int)>& body)
{
    if (rows <= 0)
        return;
    const int workers = std::min(WorkerCountFor(pixels), rows);
    if (workers <= 1) {
        body(0, rows);
        return;
    }
    const int chunk = (rows + workers - 1) / workers;
    RunWorkers(workers, [&](int index) {
        const int first = index * chunk;
        const int last = std::min(rows, first + chunk);
        if (first < last)
            body(first, last);
    });
}
