// Runs a pixel loop's rows on several threads; every result is the one the plain loop gives.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>

// Runs body(first, last) over the row ranges [first, last) that together cover
// 0..rows-1, on several threads when the picture has at least parallelMinPixels()
// pixels, otherwise on the calling thread. An exception of a part is passed on.
void ParallelRows(int rows, int64_t pixels, const std::function<void(int, int)>& body);

// Runs worker(index) for index 0..count-1, each on its own thread (index 0 on the
// calling one), and waits for all of them.
void RunWorkers(int count, const std::function<void(int)>& worker);

// The CPUs this thread may run on: its affinity mask, capped by a cgroup CPU quota.
int AllowedCpuCount();

// How many threads the picture loops use for a picture of that many pixels: one below
// parallelMinPixels(), otherwise one per allowed CPU.
int WorkerCountFor(int64_t pixels);

// Below this many pixels the loops stay on the calling thread (tests lower it).
int64_t& parallelMinPixels();

// Progress counters shared between workers: wait until the counter reaches the value,
// briefly spinning, then sleeping until it reaches `enough` (at least the value), so
// that a worker that must sleep is not woken for every step; publish a new value and
// wake the waiters.
void WaitAtLeast(const std::atomic<int>& counter, int value, int enough = 0);
void Publish(std::atomic<int>& counter, int value);
