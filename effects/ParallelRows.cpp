#include "effects/ParallelRows.h"

#include <algorithm>
#include <atomic>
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
    // Small runs of rows handed out as workers come free, so that a worker held up by
    // the system does not hold up the rest.
    const int run = std::max(1, std::min(16, rows / (workers * 8)));
    std::atomic<int> next{0};
    RunWorkers(workers, [&](int) {
        for (;;) {
            const int first = next.fetch_add(run);
            if (first >= rows)
                return;
            body(first, std::min(rows, first + run));
        }
    });
}

void WaitAtLeast(const std::atomic<int>& counter, int value, int enough)
{
    for (int spin = 0; spin < 1000; ++spin)
        if (counter.load(std::memory_order_acquire) >= value)
            return;
    enough = std::max(enough, value);
    for (;;) {
        const int now = counter.load(std::memory_order_acquire);
        if (now >= enough)
            return;
        counter.wait(now, std::memory_order_acquire);
    }
}

void Publish(std::atomic<int>& counter, int value)
{
    counter.store(value, std::memory_order_release);
    counter.notify_all();
}
