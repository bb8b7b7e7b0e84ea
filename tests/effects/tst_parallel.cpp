// The picture loops use as many threads as the process may run on, and no more.
#include "effects/GeometricFilters.h"
#include "effects/ParallelRows.h"
#include "PixelHelpers.h"

#include <QDir>
#include <QTest>

#include <mutex>
#include <set>
#include <thread>

#include <sched.h>

namespace {

// Linux lists one directory per live thread of the process here.
int threadsOfProcess() { return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size()); }

std::set<std::thread::id> threadsOfLoop(int rows)
{
    std::mutex lock;
    std::set<std::thread::id> seen;
    // The count is widened before the multiplication. 512 rows report 2097152 units of work.
    ParallelRows(rows, int64_t(rows) * 4096, [&](int first, int last) {
        // Long enough that every started worker takes some rows.
        volatile unsigned sink = 0; // unsigned: wrapping is no overflow
        for (int i = 0; i < (last - first) * 20000; ++i)
            sink = sink + unsigned(i);
        // Taken only after the work, so that the lock does not make the threads wait for each
        // other during the loop.
        std::lock_guard<std::mutex> guard(lock);
        seen.insert(std::this_thread::get_id());
    });
    return seen;
}

} // namespace

class TestParallel : public QObject {
    Q_OBJECT
private slots:
    void oneAllowedCpuKeepsTheLoopsOnTheCallingThread()
    {
        cpu_set_t original;
        QCOMPARE(sched_getaffinity(0, sizeof original, &original), 0);
        // CPU 0 may be outside the allowed set, so the first permitted one is looked up.
        int first = -1;
        for (int c = 0; c < CPU_SETSIZE && first < 0; ++c)
            if (CPU_ISSET(c, &original))
                first = c;
        QVERIFY(first >= 0);

        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        // Process id 0 means the calling thread; threads it starts later inherit the mask.
        QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
        const int before = threadsOfProcess();
        QCOMPARE(AllowedCpuCount(), 1);
        QCOMPARE(WorkerCountFor(int64_t(1) << 30), 1);
        const auto seen = threadsOfLoop(512);
        // A real filter of a large picture as well.
        plat::Bitmap picture = randomBitmap(800, 700, 3);
        SplitBlurPasses(picture, 5, 3);
        const int after = threadsOfProcess();
        // Restored before the comparisons below, because a failing QCOMPARE returns at once and
        // would leave the next test on one CPU.
        QCOMPARE(sched_setaffinity(0, sizeof original, &original), 0);

        QCOMPARE(seen.size(), size_t(1));
        QCOMPARE(*seen.begin(), std::this_thread::get_id());
        // An equal count shows that neither loop left a worker thread behind.
        QCOMPARE(after, before);
    }

    void severalAllowedCpusShareTheRows()
    {
        cpu_set_t mask;
        QCOMPARE(sched_getaffinity(0, sizeof mask, &mask), 0);
        // With a single CPU the rows rightly stay on one thread, so there is nothing to check.
        if (CPU_COUNT(&mask) < 2 || AllowedCpuCount() < 2)
            QSKIP("this machine lets the test run on one CPU only");
        QVERIFY(threadsOfLoop(2048).size() > 1);
    }
};

QTEST_GUILESS_MAIN(TestParallel)
#include "tst_parallel.moc"
