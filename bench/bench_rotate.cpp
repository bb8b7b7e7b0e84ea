// The quarter turn of a 4000 x 3000 24-bit picture, against plain copies of it; and the
// rotation of a 12-megapixel JPEG entry: from the command to the repainted window, and
// the file-to-file part on one core against `vips rot` on one core, in the same run.
#include "Photograph.h"
#include "Timing.h"
#include "effects/RotateBitmap.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/PictureRewrite.h"
#include "platform/system/Files.h"
#include "settings/SettingsDialog.h"
#include "viewer/MainWindow.h"
#include "viewer/Program.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <sched.h>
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

// ---------------------------------------------------------------------------------------
// A JPEG entry of 4000 x 3000 turned by the program.

namespace {

// The photograph as a JPEG file, and a collection of it alone.
struct JpegEntry {
    QTemporaryDir dir;
    QByteArray original = plat::JpegImage::encode(photograph(Width, Height, 4242));
    QString file = dir.path() + QStringLiteral("/picture.jpg");
    QString glr = dir.path() + QStringLiteral("/picture.glr");
    JpegEntry()
    {
        plat::writeFileReplacing(file, original);
        plat::writeFileReplacing(glr, plat::encodeName(file) + "^turned^\r\n");
    }
    void restore() { plat::writeFileReplacing(file, original); }
};

JpegEntry& entry()
{
    static JpegEntry e;
    return e;
}

// The file as the turn worked out from its definition gives it: decoded, turned in place,
// encoded by the picture rewrite's encoder.
QByteArray expectedTurn(const QByteArray& data)
{
    plat::Bitmap b = plat::JpegImage::decode(data);
    RotateBitmap(b, plat::clWhite, 90);
    return plat::JpegImage::encode(b);
}

// Runs the rest of the calling benchmark on one CPU (the one it is on), which the picture
// loops and the programs it starts then keep to.
struct OneCore {
    cpu_set_t old;
    OneCore()
    {
        sched_getaffinity(0, sizeof old, &old);
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneCore() { sched_setaffinity(0, sizeof old, &old); }
};

// `vips rot` from file to file at quality 90 on one thread; milliseconds, or -1.
double vipsRotMs(const QString& in, const QString& out)
{
    static const QString vips = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (vips.isEmpty())
        return -1;
    QProcess p;
    const double start = nowMs();
    p.start(vips, {QStringLiteral("--vips-concurrency=1"), QStringLiteral("rot"), in, out + QStringLiteral("[Q=90]"),
                   QStringLiteral("d90")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    return nowMs() - start;
}

// The window open on the entry, the picture shown in full.
struct RotationWindow {
    QTemporaryDir settings;
    RotationWindow()
    {
        entry().restore();
        Project1::resetUnits();
        setSettingsFileName(settings.path() + QStringLiteral("/lumerama.ini"));
        Project1::startUp({entry().glr});
        frmMain->show();
        QCoreApplication::processEvents();
        frmMain->repaint();
    }
    ~RotationWindow() { Project1::shutDown(); }
};

// Ctrl+R to the repainted window, on all cores; the first turn's file is checked against
// the turn worked out from its definition, and its SHA-1 named in the label.
void BM_RotateJpegCommand(benchmark::State& state)
{
    RotationWindow window;
    std::vector<double> command, repaint;
    QString sha;
    for (auto _ : state) {
        const QByteArray before = plat::readFile(entry().file);
        const double c = nowMs();
        frmMain->mnuRotateRightClick();
        const double r = nowMs();
        QCoreApplication::processEvents();
        frmMain->repaint();
        const double end = nowMs();
        command.push_back(r - c);
        repaint.push_back(end - r);
        state.SetIterationTime((end - c) / 1000);
        state.PauseTiming();
        const QByteArray after = plat::readFile(entry().file);
        if (sha.isEmpty()) {
            if (after != expectedTurn(before)) {
                state.SkipWithError("the turned file differs from the turn worked out");
                return;
            }
            sha = QString::fromLatin1(QCryptographicHash::hash(after, QCryptographicHash::Sha1).toHex().left(12));
        }
        state.ResumeTiming();
    }
    state.counters["command_ms"] = median(command);
    state.counters["repaint_ms"] = median(repaint);
    state.SetLabel(QStringLiteral("medians; first output sha1 %1").arg(sha).toStdString());
}
BENCHMARK(BM_RotateJpegCommand)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);

// The file-to-file part with the program's own steps (read, decode, turn, encode, write),
// against `vips rot`, both on one core, interleaved.
void BM_RotateJpegFileToFileVsVips(benchmark::State& state)
{
    OneCore pinned;
    const QString out = entry().dir.path() + QStringLiteral("/turned.jpg");
    const QString vipsOut = entry().dir.path() + QStringLiteral("/vips.jpg");
    plat::writeFileReplacing(out, entry().original);
    std::vector<double> read, decode, turn, encode, write, total, vips;
    for (auto _ : state) {
        const double t0 = nowMs();
        const plat::JpegImage jpeg(plat::readFile(entry().file));
        const double t1 = nowMs();
        const plat::Bitmap& pixels = jpeg.bitmap();
        const double t2 = nowMs();
        const plat::Bitmap turned = RotatedBitmap(pixels, 90);
        const double t3 = nowMs();
        const QByteArray data = plat::JpegImage::encode(turned);
        const double t4 = nowMs();
        plat::writeFileReplacing(out, data);
        const double t5 = nowMs();
        read.push_back(t1 - t0);
        decode.push_back(t2 - t1);
        turn.push_back(t3 - t2);
        encode.push_back(t4 - t3);
        write.push_back(t5 - t4);
        total.push_back(t5 - t0);
        state.SetIterationTime((t5 - t0) / 1000);
        const double v = vipsRotMs(entry().file, vipsOut);
        if (v < 0) {
            state.SkipWithError("vips rot failed or is not installed");
            return;
        }
        vips.push_back(v);
    }
    state.counters["read_ms"] = median(read);
    state.counters["decode_ms"] = median(decode);
    state.counters["turn_ms"] = median(turn);
    state.counters["encode_ms"] = median(encode);
    state.counters["write_ms"] = median(write);
    state.counters["vips_rot_ms"] = median(vips);
    state.counters["ratio"] = median(total) / median(vips);
    state.SetLabel("medians, one core; target ratio 1.0");
}
BENCHMARK(BM_RotateJpegFileToFileVsVips)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);

// The command alone (without the repaint) on one core, against `vips rot` on one core.
void BM_RotateJpegCommandOneCoreVsVips(benchmark::State& state)
{
    RotationWindow window;
    OneCore pinned;
    const QString vipsOut = entry().dir.path() + QStringLiteral("/vips.jpg");
    std::vector<double> command, vips;
    for (auto _ : state) {
        const double c = nowMs();
        frmMain->mnuRotateRightClick();
        const double t = nowMs() - c;
        command.push_back(t);
        state.SetIterationTime(t / 1000);
        state.PauseTiming();
        QCoreApplication::processEvents();
        frmMain->repaint();
        state.ResumeTiming();
        const double v = vipsRotMs(entry().file, vipsOut);
        if (v < 0) {
            state.SkipWithError("vips rot failed or is not installed");
            return;
        }
        vips.push_back(v);
    }
    state.counters["vips_rot_ms"] = median(vips);
    state.counters["ratio"] = median(command) / median(vips);
    state.SetLabel("medians, one core");
}
BENCHMARK(BM_RotateJpegCommandOneCoreVsVips)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    entry(); // the picture is made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
