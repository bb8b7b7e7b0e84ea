// JPEG decode and encode of a 12-megapixel picture, in process and through the
// djpeg/cjpeg programs of the same library (whose figures include process start-up,
// file reading and writing; BM_ProcessStartUp measures the start-up alone).
#include "Photograph.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegImage.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;

const plat::Bitmap& picture()
{
    static const plat::Bitmap bitmap = photograph(Width, Height, 12345);
    return bitmap;
}

const QByteArray& compressed()
{
    static const QByteArray data = plat::JpegImage::encode(picture());
    return data;
}

// Members are initialised in the order they are declared, so dir must stay first: the paths are
// built from it. The directory and its files are removed when this object is destroyed.
struct Files {
    QTemporaryDir dir;
    QString jpeg = dir.path() + "/picture.jpg";
    QString ppm = dir.path() + "/picture.ppm";
    QString tiny = dir.path() + "/tiny.jpg";
    QString out = dir.path() + "/out";
    Files()
    {
        // The three QFile objects close, and so flush, at the end of the constructor, before
        // files() hands the paths to a benchmark.
        QFile j(jpeg);
        j.open(QIODevice::WriteOnly);
        j.write(compressed());
        QFile p(ppm);
        p.open(QIODevice::WriteOnly);
        // A binary PPM: a text header with width, height and the largest value, then rows of three
        // bytes per pixel without padding.
        p.write(QStringLiteral("P6\n%1 %2\n255\n").arg(Width).arg(Height).toLatin1());
        QByteArray row(Width * 3, '\0');
        for (int y = 0; y < Height; ++y) {
            const uint8_t* s = picture().scanLine(y);
            for (int x = 0; x < Width; ++x) {
                // The bitmap stores blue, green, red and PPM wants red, green, blue: 10, 20, 30 is
                // written as 30, 20, 10.
                row[3 * x] = char(s[3 * x + 2]);
                row[3 * x + 1] = char(s[3 * x + 1]);
                row[3 * x + 2] = char(s[3 * x]);
            }
            p.write(row);
        }
        QFile t(tiny);
        t.open(QIODevice::WriteOnly);
        t.write(plat::JpegImage::encode(plat::Bitmap(8, 8)));
    }
};

Files& files()
{
    static Files f;
    return f;
}

void runProgram(benchmark::State& state, const char* name, const QStringList& args)
{
    // Looked up once before the loop, so the search is not timed.
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (program.isEmpty()) {
        state.SkipWithError("program not installed");
        return;
    }
    for (auto _ : state) {
        QProcess p;
        p.start(program, args);
        // The wait also returns false when the program can't start or runs longer than 120
        // seconds; the exit code is only meaningful once the program has ended.
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("program failed");
            return;
        }
    }
}

void BM_Decode(benchmark::State& state)
{
    const QByteArray& data = compressed();
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::JpegImage::decode(data, int(state.range(0))));
    state.SetLabel(QStringLiteral("1/%1, %2 KB").arg(state.range(0)).arg(data.size() / 1024).toStdString());
}
// Runs as two benchmarks: the argument goes to decode as its second parameter and is shown in the
// label as 1/1 or 1/8.
BENCHMARK(BM_Decode)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Encode(benchmark::State& state)
{
    const plat::Bitmap& b = picture();
    for (auto _ : state)
        benchmark::DoNotOptimize(plat::JpegImage::encode(b));
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DjpegProcess(benchmark::State& state)
{
    // The output name differs from the inputs, so picture.ppm stays intact for cjpeg.
    runProgram(state, "djpeg", {"-pnm", "-outfile", files().out + ".ppm", files().jpeg});
}
// Wall time is needed, as the work runs in a child process and this process's own CPU time would
// miss it.
BENCHMARK(BM_DjpegProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CjpegProcess(benchmark::State& state)
{
    runProgram(state, "cjpeg", {"-quality", "90", "-dct", "float", "-outfile", files().out + ".jpg", files().ppm});
}
BENCHMARK(BM_CjpegProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProcessStartUp(benchmark::State& state)
{
    runProgram(state, "djpeg", {"-outfile", files().out + "-tiny.ppm", files().tiny});
}
BENCHMARK(BM_ProcessStartUp)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    files(); // the picture and its files are made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
