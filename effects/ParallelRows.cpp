// The row-parallel loop and its thread count.
#include "effects/ParallelRows.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

int64_t& parallelMinPixels()
{
    static int64_t minPixels = 256 * 1024;
    return minPixels;
}

namespace {

// The CPUs a cgroup CPU quota allows ("quota period" in cpu.max, or the two cfs files of
// the older hierarchy), rounded up; 0 when there is no quota.
int quotaFromFiles(const std::string& quotaFile, const std::string& periodFile)
{
    std::ifstream in(quotaFile);
    std::string quota;
    long long period = 0;
    if (!(in >> quota))
        return 0;
    if (periodFile.empty()) {
        if (!(in >> period))
            return 0;
    } else {
        std::ifstream p(periodFile);
        if (!(p >> period))
            return 0;
    }
    char* end = nullptr;
    const long long q = std::strtoll(quota.c_str(), &end, 10);
    if (end == quota.c_str() || *end != '\0' || q <= 0 || period <= 0)
        return 0;
    return int(std::min<long long>((q + period - 1) / period, 1 << 20));
}

int cgroupCpuQuota()
{
    int allowed = 0;
    auto take = [&allowed](int cpus) {
        if (cpus > 0)
            allowed = allowed == 0 ? cpus : std::min(allowed, cpus);
    };
    // The unified hierarchy: this process's group and every group above it.
    // Lines of /proc/self/cgroup: "0::path" for the unified hierarchy, "n:cpu,...:path"
    // for the older one; the groups above this process's group count as well.
    std::ifstream groups("/proc/self/cgroup");
    for (std::string line; std::getline(groups, line);) {
        const size_t first = line.find(':');
        const size_t second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const bool unified = line.rfind("0::", 0) == 0;
        const bool cpu = controllers == "cpu" || controllers.rfind("cpu,", 0) == 0;
        if (!unified && !cpu)
            continue;
        std::string path = line.substr(second + 1);
        if (path == "/")
            path.clear();
        const std::string root = unified ? "/sys/fs/cgroup" : "/sys/fs/cgroup/" + controllers;
        for (;;) {
            if (unified)
                take(quotaFromFiles(root + path + "/cpu.max", std::string()));
            else
                take(quotaFromFiles(root + path + "/cpu.cfs_quota_us", root + path + "/cpu.cfs_period_us"));
            const size_t slash = path.find_last_of('/');
            if (slash == std::string::npos)
                break;
            path.erase(slash);
        }
    }
    return allowed;
}

} // namespace

int AllowedCpuCount()
{
    int count = int(std::thread::hardware_concurrency());
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        count = CPU_COUNT(&set);
    // The quota does not change while the program runs; the affinity may.
    static const int quota = cgroupCpuQuota();
    if (quota > 0)
        count = std::min(count, quota);
    return std::max(1, count);
}

int WorkerCountFor(int64_t pixels)
{
    if (pixels < parallelMinPixels())
        return 1;
    return std::clamp(AllowedCpuCount(), 1, 32);
}

namespace {

// Threads kept for the picture loops, so that a loop does not start threads each time.
class WorkerPool {
public:
    ~WorkerPool()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_stopping = true;
        }
        m_start.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    // Runs worker(1..count-1) on the kept threads and worker(0) here; false when the
    // pool is in use already (then nothing has run).
    bool run(int count, const std::function<void(int)>& worker, std::exception_ptr& failure)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_busy)
                return false;
            m_busy = true;
            while (int(m_threads.size()) < count - 1) {
                const int index = int(m_threads.size()) + 1;
                m_threads.emplace_back([this, index] { loop(index); });
            }
            m_job = &worker;
            m_count = count;
            m_pending = count - 1;
            m_failure = nullptr;
            ++m_generation;
        }
        m_start.notify_all();
        try {
            worker(0);
        } catch (...) {
            std::lock_guard<std::mutex> lock(m_lock);
            if (!m_failure)
                m_failure = std::current_exception();
        }
        std::unique_lock<std::mutex> lock(m_lock);
        m_finished.wait(lock, [this] { return m_pending == 0; });
        failure = m_failure;
        m_busy = false;
        return true;
    }

private:
    void loop(int index)
    {
        uint64_t seen = 0;
        for (;;) {
            std::unique_lock<std::mutex> lock(m_lock);
            m_start.wait(lock, [&] { return m_stopping || m_generation != seen; });
            if (m_stopping)
                return;
            seen = m_generation;
            if (index >= m_count)
                continue;
            const std::function<void(int)>* job = m_job;
            lock.unlock();
            std::exception_ptr failure;
            try {
                (*job)(index);
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            if (failure && !m_failure)
                m_failure = failure;
            if (--m_pending == 0)
                m_finished.notify_one();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_start, m_finished;
    std::vector<std::thread> m_threads;
    const std::function<void(int)>* m_job = nullptr;
    int m_count = 0;
    int m_pending = 0;
    uint64_t m_generation = 0;
    std::exception_ptr m_failure;
    bool m_busy = false;
    bool m_stopping = false;
};

WorkerPool& pool()
{
    static WorkerPool workers;
    return workers;
}

} // namespace

void RunWorkers(int count, const std::function<void(int)>& worker)
{
    if (count <= 1) {
        worker(0);
        return;
    }
    std::exception_ptr failure;
    if (pool().run(count, worker, failure)) {
        if (failure)
            std::rethrow_exception(failure);
        return;
    }
    // In use already (a loop started from inside another): threads of its own.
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
