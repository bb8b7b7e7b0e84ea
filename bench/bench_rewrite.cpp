// A picture rewrite into a folder of 10,009 files against the same rewrite into a folder
// of 10 files, interleaved in one run: the later writes of a run, and the first write
// into a folder (which also clears what killed rewrites left there).
#include "Photograph.h"
#include "Timing.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/PictureRewrite.h"
#include "platform/system/Files.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int SmallFolder = 10;
constexpr int BigFolder = 10009;

const plat::Bitmap& picture()
{
    static const plat::Bitmap b = photograph(640, 480, 7);
    return b;
}

// A folder of `files` small files, the picture among them.
struct Folder {
    QTemporaryDir dir;
    QString picture = dir.path() + QStringLiteral("/picture.jpg");
    explicit Folder(int files)
    {
        const QByteArray base = QDir(dir.path()).absolutePath().toLocal8Bit();
        for (int i = 1; i < files; ++i) {
            const QByteArray name = base + "/other" + QByteArray::number(i) + ".jpg";
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                (void)!::write(fd, "x", 1);
                ::close(fd);
            }
        }
        // Written plainly, so that the run's first rewrite in the folder is still to come.
        const QByteArray data = plat::JpegImage::encode(::picture());
        const int fd = ::open(plat::encodeName(picture).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            (void)!::write(fd, data.constData(), size_t(data.size()));
            ::close(fd);
        }
    }
};

double rewriteMs(const QString& path)
{
    const double start = nowMs();
    plat::writePicture24(picture(), path);
    return nowMs() - start;
}

// Later writes: one into each folder per iteration, the two kinds interleaved.
void BM_RewriteInBigFolder(benchmark::State& state)
{
    Folder small(SmallFolder), big(BigFolder);
    std::vector<double> smallMs, bigMs;
    for (auto _ : state) {
        smallMs.push_back(rewriteMs(small.picture));
        const double b = rewriteMs(big.picture);
        bigMs.push_back(b);
        state.SetIterationTime(b / 1000);
    }
    state.counters["small_folder_ms"] = median(smallMs);
    state.counters["big_folder_ms"] = median(bigMs);
    state.counters["ratio"] = median(bigMs) / median(smallMs);
    state.SetLabel("medians; target ratio 1.1");
}
BENCHMARK(BM_RewriteInBigFolder)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

// The first write of the run into a fresh folder of each size.
void BM_FirstRewriteInBigFolder(benchmark::State& state)
{
    std::vector<double> smallMs, bigMs;
    for (auto _ : state) {
        state.PauseTiming();
        auto small = std::make_unique<Folder>(SmallFolder);
        auto big = std::make_unique<Folder>(BigFolder);
        state.ResumeTiming();
        smallMs.push_back(rewriteMs(small->picture));
        bigMs.push_back(rewriteMs(big->picture));
    }
    state.counters["small_folder_ms"] = median(smallMs);
    state.counters["big_folder_ms"] = median(bigMs);
    state.counters["ratio"] = median(bigMs) / median(smallMs);
    state.SetLabel("medians");
}
BENCHMARK(BM_FirstRewriteInBigFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
