// What a user of the main window waits for, each against its yardstick in the same run:
// start-up (process start to the painted window) with a 200-entry collection of JPEGs of
// 3, 12 and 48 megapixels against an empty window of the same kind plus the decodes the
// window needs; start-up with 10,000 entries against 200 entries; a resize step against
// the strip's own decodes; a step with the view following against the decodes of the
// entering slot and the new main picture.
#include "Photograph.h"
#include "platform/controls/Image.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Files.h"
#include "platform/system/Form.h"
#include "settings/SettingsDialog.h"
#include "viewer/Program.h"
#include "viewer/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int Entries = 200;
constexpr int LongEntries = 10000;
constexpr int DistinctPictures = 6;

int64_t nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch()).count();
}

double elapsedMs(int64_t since) { return double(nowNs() - since) / 1e6; }

// A picture size by its megapixels, 4:3.
QSize pictureSize(int megapixels)
{
    switch (megapixels) {
    case 3: return QSize(2000, 1500);
    case 48: return QSize(8000, 6000);
    default: return QSize(4000, 3000);
    }
}

// A collection of JPEG entries, made once before any timing. The entries are hard links
// to a few distinct pictures: each entry has a file of its own name, as in a folder of
// photographs, without that many copies on disk.
struct Collection {
    QTemporaryDir dir;
    QString file = dir.path() + QStringLiteral("/collection.glr");
    QStringList pictures;
    Collection(QSize size, int entries)
    {
        QStringList originals;
        for (int i = 0; i < DistinctPictures; ++i) {
            originals << dir.path() + QStringLiteral("/original%1.jpg").arg(i);
            plat::writeFileReplacing(originals.back(), plat::JpegImage::encode(photograph(
                                                           size.width(), size.height(), 1000u + uint32_t(i))));
        }
        QByteArray lines;
        for (int i = 1; i <= entries; ++i) {
            const QString path = dir.path() + QStringLiteral("/picture%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
            if (::link(plat::encodeName(originals[i % DistinctPictures]).constData(), plat::encodeName(path).constData()) != 0)
                std::abort();
            pictures << path;
            lines += plat::encodeName(path) + "^Picture " + QByteArray::number(i) + "^\r\n";
        }
        plat::writeFileReplacing(file, lines);
    }
};

// The collections by picture size and length; the stepping benchmarks use 12 MP, 200 entries.
Collection& collection(int megapixels = 12, int entries = Entries)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Collection>> made;
    std::unique_ptr<Collection>& c = made[{megapixels, entries}];
    if (!c)
        c = std::make_unique<Collection>(pictureSize(megapixels), entries);
    return *c;
}

// Reads and decodes a picture file as a slot (1/8) or the main view (in full) needs it.
void decodeFile(const QString& path, int scaleDenom)
{
    benchmark::DoNotOptimize(plat::JpegImage::decode(plat::readFile(path), scaleDenom));
}

// ---------------------------------------------------------------------------------------
// Child processes of the start-up figures: each prints the steady clock once its window
// is painted, then ends at once.

// Waits until every watched widget has been painted once.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::vector<QWidget*> widgets) : m_left(std::move(widgets)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            std::erase(m_left, static_cast<QWidget*>(o));
            if (m_left.empty() && !m_done) {
                m_done = true;
                // After the paint pass this event belongs to.
                QTimer::singleShot(0, [] {
                    std::printf("%lld\n", static_cast<long long>(nowNs()));
                    std::fflush(stdout);
                    ::_exit(0);
                });
            }
        }
        return false;
    }

private:
    std::vector<QWidget*> m_left;
    bool m_done = false;
};

int childProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir settings;
    Project1::resetUnits();
    setSettingsFileName(settings.path() + QStringLiteral("/lumerama.ini"));
    Project1::startUp({QString::fromLocal8Bit(argv[2])});
    std::vector<QWidget*> watched{frmMain->Image1};
    // The slots as the first layout pass makes them.
    frmMain->show();
    for (int k = 1; k <= SlotCount; ++k)
        watched.push_back(frmMain->Img[size_t(k)]);
    PaintWatch watch(watched);
    app.installEventFilter(&watch);
    return app.exec();
}

int childEmptyWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    plat::TForm form;
    form.resize(730, 535);
    PaintWatch watch({&form});
    app.installEventFilter(&watch);
    form.show();
    return app.exec();
}

// Milliseconds from starting the child to its painted window.
double runChild(const QString& mode, const QStringList& args)
{
    QProcess p;
    const int64_t start = nowNs();
    p.start(QCoreApplication::applicationFilePath(), QStringList{mode} + args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return -1;
    return double(p.readAllStandardOutput().trimmed().toLongLong() - start) / 1e6;
}

// The slots a window of the program's start size has.
int startSlotCount()
{
    static const int count = [] {
        QTemporaryDir settings;
        Project1::resetUnits();
        setSettingsFileName(settings.path() + QStringLiteral("/lumerama.ini"));
        Project1::startUp({});
        frmMain->show();
        QCoreApplication::processEvents();
        const int n = SlotCount;
        Project1::shutDown();
        return n;
    }();
    return count;
}

// Start-up with 200 entries of the argument's megapixels against an empty window plus
// the decodes the window needs: the main picture in full and each slot at 1/8.
void BM_StartUp(benchmark::State& state)
{
    const int megapixels = int(state.range(0));
    const Collection& c = collection(megapixels);
    const int slotCount = startSlotCount();
    double program = 0, window = 0, decodes = 0;
    for (auto _ : state) {
        const double p = runChild(QStringLiteral("--child-program"), {c.file});
        const double w = runChild(QStringLiteral("--child-window"), {});
        if (p < 0 || w < 0) {
            state.SkipWithError("child failed");
            return;
        }
        const int64_t d = nowNs();
        decodeFile(c.pictures[0], 1);
        for (int k = 0; k < slotCount; ++k)
            decodeFile(c.pictures[k], 8);
        const double dm = elapsedMs(d);
        state.SetIterationTime(p / 1000);
        program += p;
        window += w;
        decodes += dm;
    }
    const double n = double(state.iterations());
    state.counters["window_ms"] = window / n;
    state.counters["decodes_ms"] = decodes / n;
    state.counters["ratio"] = program / (window + decodes);
    state.SetLabel(QStringLiteral("%1 MP, %2 slots, target ratio 1.3").arg(megapixels).arg(slotCount).toStdString());
}
BENCHMARK(BM_StartUp)->Arg(3)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8);

// Start-up with 10,000 entries against the same with 200 entries, run by turns; the
// pictures are 12 MP.
void BM_StartUpLength(benchmark::State& state)
{
    const Collection& longer = collection(12, LongEntries);
    const Collection& shorter = collection(12, Entries);
    double withLong = 0, withShort = 0;
    for (auto _ : state) {
        const double l = runChild(QStringLiteral("--child-program"), {longer.file});
        const double s = runChild(QStringLiteral("--child-program"), {shorter.file});
        if (l < 0 || s < 0) {
            state.SkipWithError("child failed");
            return;
        }
        state.SetIterationTime(l / 1000);
        withLong += l;
        withShort += s;
    }
    const double n = double(state.iterations());
    state.counters["entries_200_ms"] = withShort / n;
    state.counters["ratio"] = withLong / withShort;
    state.counters["us_per_entry"] = (withLong - withShort) / n * 1000 / (LongEntries - Entries);
    state.SetLabel("10000 against 200 entries, target ratio 1.1");
}
BENCHMARK(BM_StartUpLength)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);

// ---------------------------------------------------------------------------------------
// The window in this process, with the collection open.

struct OpenWindow {
    QTemporaryDir settings;
    OpenWindow()
    {
        Project1::resetUnits();
        setSettingsFileName(settings.path() + QStringLiteral("/lumerama.ini"));
        Project1::startUp({collection().file});
        frmMain->show();
        QCoreApplication::processEvents();
        frmMain->repaint();
    }
    ~OpenWindow() { Project1::shutDown(); }
};

void BM_Resize(benchmark::State& state)
{
    OpenWindow window;
    const int width = frmMain->outerWidth();
    const int height = frmMain->outerHeight();
    double resize = 0, decodes = 0;
    int step = 0;
    for (auto _ : state) {
        // A window edge dragged by one pixel, back and forth; each size painted.
        const int64_t r = nowNs();
        frmMain->setOuterSize(width + (++step & 1), height);
        QCoreApplication::processEvents();
        frmMain->repaint();
        const double rm = elapsedMs(r);
        const int64_t d = nowNs();
        for (int k = 1; k <= SlotCount; ++k)
            decodeFile(collection().pictures[TopIndex + k - 1], 8);
        const double dm = elapsedMs(d);
        state.SetIterationTime(rm / 1000);
        resize += rm;
        decodes += dm;
    }
    state.counters["strip_decodes_ms"] = decodes / double(state.iterations());
    state.counters["ratio"] = resize / decodes;
    state.SetLabel(QStringLiteral("%1 slots, target ratio 1.2").arg(SlotCount).toStdString());
}
BENCHMARK(BM_Resize)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_StepFollow(benchmark::State& state)
{
    OpenWindow window;
    frmMain->mnuFollowsClick();
    // On the last slot, so that every step down scrolls a new entry in.
    while (CurrentSlot < SlotCount)
        frmMain->BtnDownClick();
    QCoreApplication::processEvents();
    frmMain->repaint();
    double steps = 0, decodes = 0;
    for (auto _ : state) {
        const int64_t s = nowNs();
        frmMain->BtnDownClick();
        QCoreApplication::processEvents();
        frmMain->repaint();
        const double sm = elapsedMs(s);
        const int64_t d = nowNs();
        const QString entering = collection().pictures[TopIndex + SlotCount - 1];
        decodeFile(entering, 8);
        benchmark::DoNotOptimize(plat::JpegImage::decode(plat::readFile(entering), 1));
        const double dm = elapsedMs(d);
        state.SetIterationTime(sm / 1000);
        steps += sm;
        decodes += dm;
    }
    state.counters["decodes_ms"] = decodes / double(state.iterations());
    state.counters["ratio"] = steps / decodes;
    state.SetLabel("target ratio 1.2");
}
BENCHMARK(BM_StepFollow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && argv[1] == std::string("--child-program"))
        return childProgram(argc, argv);
    if (argc >= 2 && argv[1] == std::string("--child-window"))
        return childEmptyWindow(argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    collection(); // the pictures are made before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
