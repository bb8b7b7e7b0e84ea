// The quarter turn of a 4000 x 3000 24-bit picture, against plain copies of it.
#include "effects/RotateBitmap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

using plat::Bitmap;

namespace {

const int Width = 4000;
const int Height = 3000;

Bitmap makePicture()
{
    Bitmap p(Width, Height, plat::PixelFormat::pf24bit);
    std::mt19937 random(1);
    for (int y = 0; y < Height; ++y) {
        uint8_t* row = p.scanLine(y);
        for (int x = 0; x < 3 * Width; ++x)
            row[x] = uint8_t(random());
    }
    return p;
}

const Bitmap& picture()
{
    static const Bitmap b = makePicture();
    return b;
}

// The pixels into a bitmap that exists already.
void BM_CopyPixels(benchmark::State& state)
{
    const Bitmap& in = picture();
    Bitmap out(Width, Height, plat::PixelFormat::pf24bit);
    for (auto _ : state) {
        std::memcpy(out.bits(), in.bits(), size_t(in.bytesPerLine()) * Height);
        benchmark::DoNotOptimize(out.bits());
        benchmark::ClobberMemory();
    }
}

// A new bitmap holding a copy, as the turn's own copy of the picture is made.
void BM_CopyBitmap(benchmark::State& state)
{
    const Bitmap& in = picture();
    for (auto _ : state) {
        Bitmap out(in);
        benchmark::DoNotOptimize(out.bits());
        benchmark::ClobberMemory();
    }
}

// A new, zeroed bitmap of the turned size: the part of a turn no traversal can save.
void BM_NewBitmap(benchmark::State& state)
{
    for (auto _ : state) {
        Bitmap out(Height, Width, plat::PixelFormat::pf24bit);
        benchmark::DoNotOptimize(out.bits());
        benchmark::ClobberMemory();
    }
}

// Each run turns the result of the one before; every run moves the same pixels.
void BM_Rotate(benchmark::State& state)
{
    Bitmap b = picture();
    const double angle = double(state.range(0));
    for (auto _ : state) {
        RotateBitmap(b, plat::clWhite, angle);
        benchmark::DoNotOptimize(b.bits());
        benchmark::ClobberMemory();
    }
}

// Milliseconds of wall time; with repetitions the fastest run is reported too, as the
// machine's other load only ever adds time.
void Setup(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->UseRealTime()->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
}

} // namespace

BENCHMARK(BM_CopyPixels)->Apply(Setup);
BENCHMARK(BM_CopyBitmap)->Apply(Setup);
BENCHMARK(BM_NewBitmap)->Apply(Setup);
BENCHMARK(BM_Rotate)->Arg(90)->Arg(270)->Apply(Setup);

BENCHMARK_MAIN();
