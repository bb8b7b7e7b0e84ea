// How soon a sound is heard after its command: the first spoken comment played after
// start (Ctrl+F1) and the first background sound of a slide show (F5), each in a freshly
// started program, against later plays of the same process and against `paplay` of the
// same file, all timed the same way in the same run. Also the start-up to the painted
// window of the same child, so that sound made ready early does not slow the start.
//
// Timing: `parec` records the null sink's monitor of a private sound server at a low
// latency; sample k of the recording sounded at t0 + k / 8000, t0 from the chunk that came
// soonest after its last sample. The child prints the steady clock at each command (one
// clock for all processes of the machine); its first command comes half a second after its
// window is painted.
//
// Running it: `build/bench/bench_sound` starts its own private PulseAudio server (a null
// sink "nullsink", nothing else) in a temporary folder and stops it at the end; it needs
// `pulseaudio`, `parec` and `paplay` on PATH (scripts/setup installs them). Any server
// named by PULSE_SERVER is left alone.
#include "platform/controls/CheckBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Image.h"
#include "platform/system/Files.h"
#include "platform/system/WaveFile.h"
#include "settings/SettingsDialog.h"
#include "support/PrivateSoundServer.h"
#include "support/ScriptedDialogs.h"
#include "viewer/MainWindow.h"
#include "viewer/Program.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <unistd.h>

namespace {

constexpr int Rate = 8000;
// Milliseconds between the plays of one child: each tone has ended and silence is back.
constexpr int Gap = 900;
constexpr int ToneMs = 300;
constexpr int FirstCommandMs = 500;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A loud square wave of ToneMs milliseconds, 8000 Hz, 8-bit, mono.
QByteArray toneFile()
{
    QByteArray samples(Rate * ToneMs / 1000, char(0));
    for (int i = 0; i < samples.size(); ++i)
        samples[i] = char((i / 8) % 2 ? 228 : 28);
    return plat::waveFile({Rate, 1, 8}, samples);
}

// ---------------------------------------------------------------------------------------
// The child: the program started on a collection whose first entry has a spoken comment.
// It prints "painted <ns>" once the window is painted, then "command <ns>" at each play
// command, and ends.

void printStamp(const char* what)
{
    std::printf("%s %lld\n", what, static_cast<long long>(nowNs()));
    std::fflush(stdout);
}

class PaintWatch : public QObject {
public:
    std::function<void()> onPainted;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o == frmMain->Image1 && !m_done) {
            m_done = true;
            QTimer::singleShot(0, onPainted);
        }
        return false;
    }

private:
    bool m_done = false;
};

// The plays of the child, in order, each Gap ms after the one before.
int child(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString collection = QString::fromLocal8Bit(argv[2]);
    const bool show = argv[3] == std::string("show");
    QTemporaryDir settings;
    // The show's "finished" box answers itself.
    plat::setDialogs(std::make_unique<plat::ScriptedDialogs>());
    Project1::resetUnits();
    setSettingsFileName(settings.path() + QStringLiteral("/lumerama.ini"));
    Project1::startUp({collection});
    PaintWatch watch;
    app.installEventFilter(&watch);
    frmMain->show();

    // The spoken comment: Ctrl+F1's command, three times. The slide show: F5 starts it
    // with its background sound and stops it again, three times.
    auto command = [show] {
        printStamp("command");
        if (!show) {
            frmMain->btnPlayClick();
            return;
        }
        frmMain->mnuSlideShowClick();
        QTimer::singleShot(ToneMs + 200, [] { frmMain->mnuSlideShowClick(); });
    };
    if (show) {
        frmSettings->chkBckgr->setChecked(true);
        frmSettings->chkAutoCom->setChecked(false);
        frmSettings->chkAuto->setChecked(false);
        frmSettings->wavName->setText(QFileInfo(collection).dir().filePath(QStringLiteral("back.wav")));
    }
    // The first command half a second after the window is painted, as soon as a user's
    // key can come.
    watch.onPainted = [&] {
        printStamp("painted");
        QTimer::singleShot(FirstCommandMs, command);
        QTimer::singleShot(FirstCommandMs + Gap, command);
        QTimer::singleShot(FirstCommandMs + 2 * Gap, command);
        QTimer::singleShot(FirstCommandMs + 3 * Gap, [] { ::_exit(0); });
    };
    return app.exec();
}

// ---------------------------------------------------------------------------------------
// The parent: the private server, the recording of its monitor, the children.

PrivateSoundServer& server()
{
    static PrivateSoundServer s;
    static const bool used = (s.use(), true);
    (void)used;
    return s;
}

struct Files {
    QTemporaryDir dir;
    QString collection = dir.path() + QStringLiteral("/sound.glr");
    QString comment = dir.path() + QStringLiteral("/p1.wav");
    Files()
    {
        QByteArray lines;
        for (int i = 1; i <= 3; ++i) {
            const QString picture = dir.path() + QStringLiteral("/p%1.bmp").arg(i);
            QImage image(320, 240, QImage::Format_RGB888);
            image.fill(QColor(40 * i, 90, 160));
            image.save(picture, "BMP");
            lines += plat::encodeName(picture) + "^Picture " + QByteArray::number(i) + "^\r\n";
        }
        plat::writeFileReplacing(collection, lines);
        plat::writeFileReplacing(comment, toneFile());
        plat::writeFileReplacing(dir.path() + QStringLiteral("/back.wav"), toneFile());
    }
};

Files& files()
{
    static Files f;
    return f;
}

// The null sink's monitor as 8000 Hz, 8-bit mono, with the steady time of each loud
// sample that follows silence. The monitor is a steady stream of samples: sample k was
// played at t0 + k / 8000, t0 taken from the chunk that came soonest after its last
// sample. The monitor is recorded at a low latency: at parec's default the monitor comes in
// fragments of about two seconds, and the times are those of the fragments.
class Monitor {
public:
    Monitor()
    {
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), QStringLiteral("nullsink.monitor"), QStringLiteral("--raw"),
                       QStringLiteral("--format=u8"), QStringLiteral("--rate=8000"), QStringLiteral("--channels=1"),
                       QStringLiteral("--latency-msec=5")});
        // Recording once the first samples come.
        m_parec.waitForReadyRead(5000);
        poll();
    }
    ~Monitor()
    {
        m_parec.kill();
        m_parec.waitForFinished(2000);
    }

    void poll()
    {
        const QByteArray chunk = m_parec.readAll();
        if (chunk.isEmpty())
            return;
        const int64_t arrived = nowNs();
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            const bool loud = std::abs(int(uchar(chunk[i])) - 128) > 40;
            if (loud && m_quiet >= Rate / 20)
                m_onsets.push_back(m_total + i);
            m_quiet = loud ? 0 : m_quiet + 1;
        }
        m_total += chunk.size();
        const int64_t t0 = arrived - m_total * 1000000000 / Rate;
        m_t0 = m_t0 ? std::min(m_t0, t0) : t0;
    }
    void waitFor(int ms)
    {
        const int64_t end = nowNs() + int64_t(ms) * 1000000;
        while (nowNs() < end) {
            m_parec.waitForReadyRead(5);
            poll();
        }
    }
    // The steady times of the loud samples after silence.
    std::vector<int64_t> onsets() const
    {
        std::vector<int64_t> times;
        for (int64_t k : m_onsets)
            times.push_back(m_t0 + k * 1000000000 / Rate);
        return times;
    }

private:
    QProcess m_parec;
    std::vector<int64_t> m_onsets; // sample numbers
    int64_t m_total = 0;
    int64_t m_t0 = 0;
    int m_quiet = Rate; // the sink is silent before the recording starts
};

// The first onset at or after t, in milliseconds after t (-1: none before the next command).
double latencyMs(const std::vector<int64_t>& onsets, int64_t t)
{
    for (int64_t o : onsets)
        if (o >= t - 2000000) // a sample stamped a hair before its command: chunk rounding
            return o > t + int64_t(Gap) * 1000000 ? -1 : double(o - t) / 1e6;
    return -1;
}

struct ChildRun {
    double startup = -1; // process start to painted window, ms
    std::vector<double> plays; // latency of each play, ms
};

ChildRun runChild(const char* mode)
{
    Monitor monitor;
    QProcess p;
    const int64_t start = nowNs();
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), files().collection, QString::fromLatin1(mode)});
    std::vector<int64_t> commands;
    ChildRun run;
    while (p.state() != QProcess::NotRunning || p.canReadLine()) {
        monitor.waitFor(4);
        p.waitForReadyRead(1);
        while (p.canReadLine()) {
            const QList<QByteArray> f = p.readLine().trimmed().split(' ');
            if (f.size() == 2 && f[0] == "painted")
                run.startup = double(f[1].toLongLong() - start) / 1e6;
            if (f.size() == 2 && f[0] == "command")
                commands.push_back(f[1].toLongLong());
        }
        if (nowNs() - start > 30000000000LL)
            break;
    }
    p.waitForFinished(5000);
    monitor.waitFor(300);
    const std::vector<int64_t> onsets = monitor.onsets();
    for (int64_t c : commands)
        run.plays.push_back(latencyMs(onsets, c));
    return run;
}

// `paplay` of the same file, from its start.
double paplayMs()
{
    Monitor monitor;
    QProcess p;
    const int64_t start = nowNs();
    p.start(QStringLiteral("paplay"), {files().comment});
    while (p.state() != QProcess::NotRunning) {
        p.waitForFinished(1);
        monitor.waitFor(5);
    }
    monitor.waitFor(300);
    return latencyMs(monitor.onsets(), start);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

void firstAndLater(benchmark::State& state, const char* mode)
{
    if (!server().ok()) {
        state.SkipWithError("no private sound server (pulseaudio missing?)");
        return;
    }
    std::vector<double> first, later, startup, paplay;
    for (auto _ : state) {
        const ChildRun run = runChild(mode);
        if (run.plays.size() != 3 || run.startup < 0
            || std::any_of(run.plays.begin(), run.plays.end(), [](double v) { return v < 0; })) {
            state.SkipWithError("a play was not heard");
            return;
        }
        first.push_back(run.plays[0]);
        later.push_back(run.plays[1]);
        later.push_back(run.plays[2]);
        startup.push_back(run.startup);
        paplay.push_back(paplayMs());
        state.SetIterationTime(run.plays[0] / 1000);
    }
    state.counters["first_ms"] = median(first);
    state.counters["first_max_ms"] = *std::max_element(first.begin(), first.end());
    state.counters["later_ms"] = median(later);
    state.counters["paplay_ms"] = median(paplay);
    state.counters["startup_ms"] = median(startup);
    state.SetLabel("target: first_max_ms within 100");
}

void BM_FirstCommentPlay(benchmark::State& state) { firstAndLater(state, "comment"); }
void BM_FirstBackgroundSound(benchmark::State& state) { firstAndLater(state, "show"); }
BENCHMARK(BM_FirstCommentPlay)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(BM_FirstBackgroundSound)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 4 && argv[1] == std::string("--child"))
        return child(argc, argv);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    server();
    files();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
