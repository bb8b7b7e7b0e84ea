// Peak memory of the program with the largest pictures: viewing a JPEG entry, rotating
// it, Effects OK on it, and effects on all pictures of a collection of three such JPEGs,
// at 12 and 48 megapixels and 16384 x 16384. Each case runs in a child process of its
// own (peak resident size from getrusage), against the same child with an empty window;
// "copies" is the difference in decoded pictures of that size.
#include "Photograph.h"
#include "effects/EffectsDialog.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/TrackBar.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Files.h"
#include "platform/system/SoundPlayer.h"
#include "settings/SettingsDialog.h"
#include "support/RecordingSoundPlayer.h"
#include "support/ScriptedDialogs.h"
#include "viewer/MainWindow.h"
#include "viewer/Program.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Size {
    int width, height;
};

// ---------------------------------------------------------------------------------------
// The child: the program on a collection, one case, then its peak resident size in KiB.

// The peak resident size of this program image. getrusage's maxrss would do, except that
// it keeps the size the parent had when it started the child, across the exec.
long peakResidentKiB()
{
    FILE* status = std::fopen("/proc/self/status", "r");
    long kib = -1;
    char line[256];
    while (status && std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    if (status)
        std::fclose(status);
    if (kib < 0) {
        rusage usage {};
        ::getrusage(RUSAGE_SELF, &usage);
        kib = usage.ru_maxrss;
    }
    return kib;
}

int child(int argc, char** argv)
{
    const std::string what = argv[2];
    QApplication app(argc, argv);
    QTemporaryDir settings;
    Project1::resetUnits();
    setSettingsFileName(settings.path() + QStringLiteral("/lumerama.ini"));
    auto scripted = std::make_unique<plat::ScriptedDialogs>();
    plat::ScriptedDialogs* dialogs = scripted.get();
    plat::setDialogs(std::move(scripted));
    plat::setSoundPlayer(std::make_unique<plat::RecordingSoundPlayer>());
    Project1::startUp(what == "window" ? QStringList() : QStringList{QString::fromLocal8Bit(argv[3])});
    frmMain->show();
    QCoreApplication::processEvents();
    frmMain->repaint();
    if (what == "rotate") {
        frmMain->mnuRotateRightClick();
    } else if (what == "effects_ok" || what == "effects_all") {
        const bool all = what == "effects_all";
        QTimer::singleShot(0, [all] {
            frmEffects->BrightBar->setPosition(20);
            frmEffects->CheckAll->setChecked(all);
            frmEffects->butApplyClick();
        });
        frmMain->mnuEffectsClick();
    }
    QCoreApplication::processEvents();
    frmMain->repaint();
    if (!dialogs->errors.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(dialogs->errors.join('\n')));
        ::_exit(2);
    }
    std::printf("%ld\n", peakResidentKiB());
    std::fflush(stdout);
    ::_exit(0);
}

// ---------------------------------------------------------------------------------------
// The parent: the pictures, made once per size, and the children run one at a time.

struct Pictures {
    QTemporaryDir dir;
    std::map<int, QString> single, three; // by the size's width
    void make(Size size)
    {
        if (single.count(size.width))
            return;
        const QByteArray data = plat::JpegImage::encode(photograph(size.width, size.height, 77));
        QByteArray one, all;
        for (int i = 1; i <= 3; ++i) {
            const QString path = dir.path() + QStringLiteral("/p%1-%2.jpg").arg(size.width).arg(i);
            plat::writeFileReplacing(path, data);
            (i == 1 ? one : all) += plat::encodeName(path) + "^c^\r\n";
        }
        all = one + all;
        single[size.width] = dir.path() + QStringLiteral("/one-%1.glr").arg(size.width);
        three[size.width] = dir.path() + QStringLiteral("/three-%1.glr").arg(size.width);
        plat::writeFileReplacing(single[size.width], one);
        plat::writeFileReplacing(three[size.width], all);
    }
};

Pictures& pictures()
{
    static Pictures p;
    return p;
}

// Peak resident size of a child in MiB, or -1.
double childPeakMiB(const QString& what, const QString& glr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), what, glr});
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    return double(p.readAllStandardOutput().trimmed().toLongLong()) / 1024.0;
}

const Size Sizes[] = {{4000, 3000}, {8000, 6000}, {16384, 16384}};
const char* const Cases[] = {"view", "rotate", "effects_ok", "effects_all"};

void BM_PeakMemory(benchmark::State& state)
{
    const Size size = Sizes[state.range(0)];
    const QString what = QString::fromLatin1(Cases[state.range(1)]);
    pictures().make(size);
    const QString glr = what == "effects_all" ? pictures().three[size.width] : pictures().single[size.width];
    static const double window = childPeakMiB(QStringLiteral("window"), QString());
    double peak = 0;
    for (auto _ : state) {
        peak = childPeakMiB(what, glr);
        if (peak < 0 || window < 0) {
            state.SkipWithError("the child failed");
            return;
        }
        state.SetIterationTime(1);
    }
    const double decodedMiB = double(plat::Bitmap::strideFor(size.width, plat::PixelFormat::pf24bit))
        * size.height / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = peak;
    state.counters["empty_window_MiB"] = window;
    state.counters["decoded_MiB"] = decodedMiB;
    state.counters["copies"] = (peak - window) / decodedMiB;
    state.SetLabel(QStringLiteral("%1 x %2 %3").arg(size.width).arg(size.height).arg(what).toStdString());
}
BENCHMARK(BM_PeakMemory)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && argv[1] == std::string("--child"))
        return child(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
