// Effect loops on a full-size 4000 x 3000 picture, each against a plain copy of its
// pixels made on the same threads (x_copy), and against a copy on one thread
// (x_one_thread_copy). Run under "taskset -c 0" for the figures on one core.
#include "effects/EffectChain.h"
#include "effects/GeometricFilters.h"
#include "effects/ParallelRows.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>
#include <random>

using plat::Bitmap;

namespace {

const int Width = 4000;
const int Height = 3000;

// Smooth areas with some grain, like a photograph.
const Bitmap& picture()
{
    // Built once, on the first call, from a generator with a fixed seed, so all callers see the
    // same pixels.
    static const Bitmap b = [] {
        Bitmap p(Width, Height, plat::PixelFormat::pf24bit);
        std::mt19937 random(1);
        for (int y = 0; y < Height; ++y) {
            uint8_t* row = p.scanLine(y);
            for (int x = 0; x < Width; ++x) {
                const int grain = int(random() % 16);
                // The divisors stretch each ramp to 0..249 over the picture, as 3999 / 16 = 249.
                // Grain adds up to 15, and the mask wraps what passes 255: 249 + 15 = 264 becomes
                // 8.
                row[3 * x] = uint8_t((x / 16 + grain) & 255);
                row[3 * x + 1] = uint8_t((y / 12 + grain) & 255);
                row[3 * x + 2] = uint8_t(((x + y) / 28 + grain) & 255);
            }
        }
        return p;
    }();
    return b;
}

const Bitmap& noiseLayer()
{
    // Made once and then shared; RunChain asks for it before its timed part, so filling it does
    // not count there.
    static const Bitmap n = [] {
        Bitmap layer(Width, Height, plat::PixelFormat::pf24bit);
        FillNoiseLayer(layer, 255, false);
        return layer;
    }();
    return n;
}

// Copies all rows in one go or split over workers. Both bitmaps must be Height rows high with the
// same row size, because the stride of in is used to address out too.
void copyPixels(Bitmap& out, const Bitmap& in, bool sameThreads)
{
    const size_t stride = size_t(in.bytesPerLine());
    // The range runs from first up to but not including last. A call writes only its own rows, so
    // separate ranges can be copied at the same time.
    const auto rows = [&](int first, int last) {
        std::memcpy(out.bits() + stride * size_t(first), in.bits() + stride * size_t(first),
                    stride * size_t(last - first));
    };
    if (sameThreads)
        ParallelRows(Height, int64_t(Width) * Height, rows);
    else
        rows(0, Height);
}

double nowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The fastest of several copies, in milliseconds: the yardsticks.
double copyMs(bool sameThreads)
{
    Bitmap out(Width, Height, plat::PixelFormat::pf24bit);
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const double start = nowMs();
        copyPixels(out, picture(), sameThreads);
        // Makes the compiler treat the copied pixels as used, so that it can't drop the copy.
        benchmark::DoNotOptimize(out.bits());
        best = std::min(best, nowMs() - start);
    }
    return best;
}

// Times run() alone (prepare() before it is not timed) and sets the ratios to the copies.
template <class Prepare, class Run>
void Timed(benchmark::State& state, Prepare prepare, Run run)
{
    double total = 0;
    for (auto _ : state) {
        prepare();
        const double start = nowMs();
        run();
        // Makes the compiler finish pending writes to memory before the clock is read, so that the
        // work of run() falls inside the measured time.
        benchmark::ClobberMemory();
        const double ms = nowMs() - start;
        // The library wants seconds: 12 ms is handed over as 0.012. The value counts because Setup
        // switches on manual time.
        state.SetIterationTime(ms / 1000);
        total += ms;
    }
    const double mean = total / double(state.iterations());
    // The yardsticks are measured after the loop, so their 20 copies each stay out of the timing.
    // A mean of 12 ms against a best copy of 3 ms gives 4.
    state.counters["x_copy"] = mean / copyMs(true);
    state.counters["x_one_thread_copy"] = mean / copyMs(false);
    state.counters["threads"] = WorkerCountFor(int64_t(Width) * Height);
}

void BM_Copy(benchmark::State& state)
{
    Bitmap out(Width, Height, plat::PixelFormat::pf24bit);
    // Nothing to prepare: each copy overwrites the whole of out, so repeated runs do equal work.
    Timed(state, [] {}, [&] {
        copyPixels(out, picture(), false);
        benchmark::DoNotOptimize(out.bits());
    });
}

void BM_CopySameThreads(benchmark::State& state)
{
    Bitmap out(Width, Height, plat::PixelFormat::pf24bit);
    Timed(state, [] {}, [&] {
        copyPixels(out, picture(), true);
        benchmark::DoNotOptimize(out.bits());
    });
}

// The source is only read and the result goes to a separate bitmap, so each iteration starts from
// the same input without a fresh copy.
void RunChain(benchmark::State& state, const ToneEffects& e, bool noise)
{
    const Bitmap& in = picture();
    const Bitmap* layer = noise ? &noiseLayer() : nullptr;
    Bitmap out(Width, Height, plat::PixelFormat::pf24bit);
    Timed(state, [] {}, [&] {
        ApplyToneChain(in, layer, out, e);
        benchmark::DoNotOptimize(out.bits());
    });
}

ToneEffects BrightnessContrastSaturation()
{
    ToneEffects e;
    e.Brightness = 30;
    e.Contrast = 60;
    e.Saturation = 80;
    return e;
}

void BM_ToneChain(benchmark::State& state) { RunChain(state, BrightnessContrastSaturation(), false); }
void BM_ToneChainWithNoise(benchmark::State& state) { RunChain(state, BrightnessContrastSaturation(), true); }

void BM_Posterize(benchmark::State& state)
{
    ToneEffects e;
    e.Posterize = 40;
    RunChain(state, e, false);
}

void BM_SplitLight(benchmark::State& state)
{
    ToneEffects e;
    e.Splitlight = 10;
    RunChain(state, e, false);
}

void BM_GrayScale(benchmark::State& state)
{
    ToneEffects e;
    e.GrayScale = true;
    RunChain(state, e, false);
}

void BM_NoiseFill(benchmark::State& state)
{
    Bitmap layer(Width, Height, plat::PixelFormat::pf24bit);
    Timed(state, [] {}, [&] {
        FillNoiseLayer(layer, 255, false);
        benchmark::DoNotOptimize(layer.bits());
    });
}

// In-place filters: each iteration starts from a fresh copy, not timed.
template <class Filter>
void RunFilter(benchmark::State& state, Filter filter)
{
    Bitmap layer(Width, Height, plat::PixelFormat::pf24bit);
    // Without this restore each iteration would filter the output of the one before, and the
    // content being measured would drift with the iteration count.
    Timed(state, [&] { copyPixels(layer, picture(), true); }, [&] {
        filter(layer);
        benchmark::DoNotOptimize(layer.bits());
    });
}

void BM_Emboss(benchmark::State& state) { RunFilter(state, [](Bitmap& b) { EmbossBitmap(b); }); }
void BM_Pixelate50(benchmark::State& state) { RunFilter(state, [](Bitmap& b) { PixelateBitmap(b, 50); }); }
void BM_SplitBlur255(benchmark::State& state) { RunFilter(state, [](Bitmap& b) { SplitBlurBitmap(b, 255); }); }
void BM_SplitBlur3(benchmark::State& state) { RunFilter(state, [](Bitmap& b) { SplitBlurBitmap(b, 3); }); }
void BM_GaussianBlur50(benchmark::State& state)
{
    RunFilter(state, [](Bitmap& b) { SplitBlurPasses(b, 3, 51); });
}
void BM_AntiAlias50(benchmark::State& state)
{
    RunFilter(state, [](Bitmap& b) { AntiAliasPasses(b, 0, 0, b.width(), b.height(), 50); });
}
void BM_AntiAlias1(benchmark::State& state)
{
    RunFilter(state, [](Bitmap& b) { AntiAliasRect(b, 0, 0, b.width(), b.height()); });
}
void BM_Trace2(benchmark::State& state) { RunFilter(state, [](Bitmap& b) { TraceBitmap(b, 2); }); }
void BM_Tile10(benchmark::State& state)
{
    RunFilter(state, [](Bitmap& b) {
        // Scaling the picture down to the tile is part of the timed work, together with the
        // tiling. 400 x 300 is a tenth of each side, so the proportions stay.
        Bitmap tile(400, 300, plat::PixelFormat::pf24bit);
        ResampleBitmap(picture(), tile);
        TileBitmap(b, tile);
    });
}

// Milliseconds of wall time (the loops may use several cores); with repetitions the
// fastest run is reported too, as the machine's other load only ever adds time.
void Setup(benchmark::internal::Benchmark* b)
{
    // Manual time is required, as Timed reports through SetIterationTime; without it the work of
    // prepare() would enter the figures. The vector v holds one value per repetition.
    b->Unit(benchmark::kMillisecond)->UseManualTime()->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
}

} // namespace

// Every benchmark registered here measures through Timed, so each one needs Setup.
BENCHMARK(BM_Copy)->Apply(Setup);
BENCHMARK(BM_CopySameThreads)->Apply(Setup);
BENCHMARK(BM_ToneChain)->Apply(Setup);
BENCHMARK(BM_ToneChainWithNoise)->Apply(Setup);
BENCHMARK(BM_Posterize)->Apply(Setup);
BENCHMARK(BM_SplitLight)->Apply(Setup);
BENCHMARK(BM_GrayScale)->Apply(Setup);
BENCHMARK(BM_NoiseFill)->Apply(Setup);
BENCHMARK(BM_Emboss)->Apply(Setup);
BENCHMARK(BM_Pixelate50)->Apply(Setup);
BENCHMARK(BM_SplitBlur255)->Apply(Setup);
BENCHMARK(BM_SplitBlur3)->Apply(Setup);
BENCHMARK(BM_GaussianBlur50)->Apply(Setup);
BENCHMARK(BM_AntiAlias1)->Apply(Setup);
BENCHMARK(BM_AntiAlias50)->Apply(Setup);
BENCHMARK(BM_Trace2)->Apply(Setup);
BENCHMARK(BM_Tile10)->Apply(Setup);

BENCHMARK_MAIN();
