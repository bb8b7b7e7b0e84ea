// The geometric filters and their setters on the picture control.
#include "PixelHelpers.h"
#include "Reference.h"
#include "effects/PictureControl.h"
#include "effects/ParallelRows.h"
#include "platform/system/Error.h"

#include <QtTest>

#include <functional>

using plat::Bitmap;
using plat::PixelFormat;

namespace {

// Checks the geometric picture filters at two levels: as free functions working on a bitmap, and
// through the setters of TOrImage, which keep the filtered result as an effect layer and a
// displayed picture. Expected pixels come from the plain loops in ref or from arithmetic spelled
// out in the tests. The random pictures use fixed seeds, so a failing round can be repeated.
// Several comparisons lower the shared parallelMinPixels() threshold to push small pictures onto
// the threaded path, and cleanup() puts it back. The setter tests also cover clamping, mutual
// exclusion of the properties and the state left behind by a range error.
const Bitmap& displayed(TOrImage& image) { return image.PictureDisplayed().bitmap(); }

// An exact comparison without tolerance. A bitmap with no pixels counts as uniform for any colour.
bool isUniform(const Bitmap& b, Rgb colour)
{
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (pixelOf(b, x, y) != colour)
                return false;
    return true;
}

// Yields true just for the scan line message: a plat::Error with another text gives false, as does
// an action that returns normally, while other exception types pass through and fail the test. The
// exception is swallowed so the caller can go on to inspect the state the failed setter left.
bool raisesRangeError(const std::function<void()>& action)
{
    try {
        action();
    } catch (const plat::Error& e) {
        return e.message() == QLatin1String("Scan line index out of range");
    }
    return false;
}

// The index c is the byte position within a 24-bit pixel, so the arithmetic tests can treat the
// three bytes alike without caring which colour each one holds.
int channel(const Bitmap& b, int x, int y, int c) { return b.scanLine(y)[3 * x + c]; }

// Puts setters and getters of differing types behind one int interface, so a test can loop over
// the properties; emboss, a bool, is mapped to 0 and 1.
struct Geometric {
    const char* name;
    std::function<void(TOrImage&, int)> set;
    std::function<int(const TOrImage&)> get;
    // Must be a nonzero value that reads back unchanged on the 40 by 30 picture of the exclusion
    // test and raises no range error there. Tile 2, for instance, gives tiles 20 wide.
    int active;
};

// The order matters: clamps() and rangeErrors() refer to entries by position, 0 for emboss up to 6
// for tile. Inserting or moving an entry means renumbering their case tables, since nothing else
// ties an index to its name.
const std::vector<Geometric>& geometricProperties()
{
    static const std::vector<Geometric> all = {
        {"emboss", [](TOrImage& i, int v) { i.SetPicEmboss(v != 0); }, [](const TOrImage& i) { return int(i.PicEmboss()); }, 1},
        {"mosaic", [](TOrImage& i, int v) { i.SetPicMosaic(v); }, [](const TOrImage& i) { return i.PicMosaic(); }, 3},
        {"split blur", [](TOrImage& i, int v) { i.SetPicSplitBlur(v); }, [](const TOrImage& i) { return i.PicSplitBlur(); }, 2},
        {"gaussian blur", [](TOrImage& i, int v) { i.SetPicGaussianBlur(v); }, [](const TOrImage& i) { return i.PicGaussianBlur(); }, 1},
        {"anti-alias", [](TOrImage& i, int v) { i.SetPicAntiAlias(v); }, [](const TOrImage& i) { return i.PicAntiAlias(); }, 1},
        {"trace", [](TOrImage& i, int v) { i.SetPicTrace(v); }, [](const TOrImage& i) { return i.PicTrace(); }, 1},
        {"tile", [](TOrImage& i, int v) { i.SetPicTile(v); }, [](const TOrImage& i) { return i.PicTile(); }, 2},
    };
    return all;
}

} // namespace

// Qt Test runs each private slot as a test, except init() and cleanup(), which it calls before and
// after every one of them.
class TestGeometric : public QObject {
    Q_OBJECT
private slots:
    void init() { resetPictureControl(); }
    // The threshold is shared state that outlives a test. A failing QCOMPARE or QVERIFY returns
    // from the test at once, so restoring the value here rather than at the end of each test keeps
    // a lowered threshold from leaking into the next one.
    void cleanup() { parallelMinPixels() = 256 * 1024; }

    void embossUniformAndNarrow();
    void embossMatchesPlainLoop();
    void pixelateBlocksAndClamp();
    void splitBlurUniformAndLowerRow();
    void splitBlurMatchesPlainLoop();
    void gaussianBlurPasses();
    void antiAliasBorders();
    void antiAliasMatchesPlainLoop();
    void tracing();
    void tracingMatchesPlainLoop();
    void halftoneNearestColour();
    void resample();
    void tileSizesAndReadBacks();
    void clamps();
    void settingAnyGeometricPropertyZeroesTheOthers();
    void layerRebuiltFromBaseNeverAccumulates();
    void rangeErrors();
};

// Each output byte is the mean of the source byte and the inverted byte of a partner pixel. On a
// uniform picture the value cancels out: ((255 - v) + v) >> 1 = 127.
void TestGeometric::embossUniformAndNarrow()
{
    // The last row has no row below and takes the finished row above, already 127, as partner:
    // ((255 - 127) + v) >> 1. That gives 128 >> 1 = 64 for 0, 228 >> 1 = 114 for 100 and 383 >> 1
    // = 191 for 255.
    const int uniform[][2] = {{0, 64}, {100, 114}, {255, 191}}; // value, last row
    for (auto [v, last] : uniform) {
        Bitmap b = filled(7, 5, {v, v, v});
        EmbossBitmap(b);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 7; ++x)
                QCOMPARE(pixelOf(b, x, y), (Rgb{127, 127, 127}));
        for (int x = 0; x < 7; ++x)
            QCOMPARE(pixelOf(b, x, 4), (Rgb{last, last, last}));
    }

    // Three wide: straight below, and straight above in the last row.
    const Bitmap source = randomBitmap(3, 4, 9);
    Bitmap b = source;
    EmbossBitmap(b);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c) {
                // The filter works in place from the top down, so rows 0 to 2 see an untouched row
                // below, while row 3 sees row 2 after it was embossed. Hence the partner comes
                // from source in the first case and from b in the second.
                const int partner = y < 3 ? channel(source, x, y + 1, c) : channel(b, x, 2, c);
                QCOMPARE(channel(b, x, y, c), ((255 - partner) + channel(source, x, y, c)) >> 1);
            }
    // Narrower than three pixels stays inside the picture the same way.
    for (int w : {1, 2}) {
        const Bitmap narrowSource = randomBitmap(w, 3, w);
        Bitmap narrow = narrowSource;
        EmbossBitmap(narrow);
        for (int x = 0; x < w; ++x)
            QCOMPARE(channel(narrow, x, 0, 1), ((255 - channel(narrowSource, x, 1, 1)) + channel(narrowSource, x, 0, 1)) >> 1);
    }
}

void TestGeometric::embossMatchesPlainLoop()
{
    for (int seed = 0; seed < 20; ++seed) {
        // Sizes run from 1 by 2 to 58 by 21. The height starts at 2 because embossing a single row
        // raises the range error.
        Bitmap a = randomBitmap(1 + seed * 3, 2 + seed, seed);
        Bitmap b = a;
        EmbossBitmap(a);
        ref::Emboss(b);
        QVERIFY2(firstDifference(a, b).isEmpty(), qPrintable(firstDifference(a, b)));
    }
}

// Every pixel takes the colour of its block's top left pixel. With blocks of 7, pixel (22, 16)
// copies (21, 14), which also covers the blocks cut off at the right and bottom edges.
void TestGeometric::pixelateBlocksAndClamp()
{
    const Bitmap source = randomBitmap(23, 17, 1);
    Bitmap same = source;
    PixelateBitmap(same, 1);
    QVERIFY(same == source);
    Bitmap b = source;
    PixelateBitmap(b, 7);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 23; ++x)
            QCOMPARE(pixelOf(b, x, y), pixelOf(source, 7 * (x / 7), 7 * (y / 7)));

    TOrImage image;
    const Bitmap picture = randomBitmap(30, 20, 2);
    image.SetPictureOriginal(pictureOf(picture));
    // A block of 50 exceeds the 30 by 20 picture and is stored as 30, the width. One block then
    // covers the whole picture, which takes the colour of pixel (0, 0).
    image.SetPicMosaic(50);
    QCOMPARE(image.PicMosaic(), 30);
    QVERIFY(isUniform(displayed(image), pixelOf(picture, 0, 0)));
    image.SetPicMosaic(-1);
    QCOMPARE(image.PicMosaic(), 0);
    QVERIFY(!image.EffectLayer());
    QVERIFY(displayed(image) == picture);
}

// A blurred byte is the sum of four samples shifted right by 2. Four equal samples give 4v >> 2 =
// v, so a uniform picture has to survive any number of passes without drifting through rounding.
void TestGeometric::splitBlurUniformAndLowerRow()
{
    Bitmap uniform = filled(30, 40, {12, 130, 250});
    SplitBlurBitmap(uniform, 5);
    QVERIFY(isUniform(uniform, {12, 130, 250}));
    TOrImage image;
    image.SetPictureOriginal(pictureOf(filled(30, 40, {12, 130, 250})));
    image.SetPicGaussianBlur(50);
    QVERIFY(isUniform(displayed(image), {12, 130, 250}));

    // Distance 10 on 100 rows: row 95 samples rows 85 and 5, both final by then.
    Bitmap b = randomBitmap(40, 100, 3);
    SplitBlurBitmap(b, 10);
    for (int x = 0; x < 40; ++x) {
        // Samples past an edge are redirected, and the two sides differ. On the left the column
        // itself is used, so x = 4 samples column 4; on the right the column becomes 40 - x, so x
        // = 35 samples column 5. Rows past the bottom follow the right-hand rule: 95 + 10 is too
        // far, giving 100 - 95 = 5.
        const int l = x - 10 >= 0 ? x - 10 : x;
        const int r = x + 10 < 40 ? x + 10 : 40 - x;
        for (int c = 0; c < 3; ++c)
            QCOMPARE(channel(b, x, 95, c),
                     (channel(b, l, 85, c) + channel(b, l, 5, c) + channel(b, r, 85, c) + channel(b, r, 5, c)) >> 2);
    }
    Bitmap none = randomBitmap(8, 8, 4);
    const Bitmap before = none;
    SplitBlurBitmap(none, 0);
    QVERIFY(none == before);
}

// Compares single passes, then several passes run together, then pictures big enough for threads,
// each with the plain loop. Since the filter reads rows it has already rewritten, a threaded
// version that took rows in the wrong order would show up as a difference.
void TestGeometric::splitBlurMatchesPlainLoop()
{
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        const int h = 2 + int(random() % 60);
        const int w = 1 + int(random() % 70);
        // The result lies in 1 to h - 1. With d equal to h or more, row 0 would be redirected to
        // row h - 0 = h, one past the last line, and raise the range error.
        const int d = 1 + int(random() % (h - 1)); // below the height: no range error
        // These pictures stay far below 256 * 1024 pixels, so a threshold of 0 is needed for two
        // rounds in three to count as large enough for threads; the third keeps the normal
        // setting.
        parallelMinPixels() = round % 3 ? 0 : 256 * 1024;
        Bitmap fast = round % 4 ? randomBitmap(w, h, round) : patchBitmap(w, h, round);
        Bitmap plain = fast;
        SplitBlurBitmap(fast, d);
        ref::SplitBlur(plain, d);
        QVERIFY2(firstDifference(fast, plain).isEmpty(),
                 qPrintable(QStringLiteral("%1x%2 d=%3: %4").arg(w).arg(h).arg(d).arg(firstDifference(fast, plain))));
    }
    // Several passes side by side.
    for (int round = 0; round < 120; ++round) {
        parallelMinPixels() = round % 4 ? 0 : 256 * 1024;
        const int d = 1 + int(random() % 12);
        // Starting from d + 1 rows keeps the distance below the height, as the single pass rounds
        // do.
        const int h = d + 1 + int(random() % 90);
        const int w = 1 + int(random() % 60);
        const int passes = 1 + int(random() % 20);
        Bitmap fast = randomBitmap(w, h, 1000 + round);
        Bitmap plain = fast;
        SplitBlurPasses(fast, d, passes);
        for (int i = 0; i < passes; ++i)
            ref::SplitBlur(plain, d);
        QVERIFY2(firstDifference(fast, plain).isEmpty(),
                 qPrintable(QStringLiteral("%1x%2 d=%3 x%4: %5").arg(w).arg(h).arg(d).arg(passes).arg(firstDifference(fast, plain))));
    }
    // A picture large enough for the threaded path at its normal threshold.
    parallelMinPixels() = 256 * 1024;
    for (int d : {3, 37, 255}) {
        // 700 * 520 is 364000 pixels, above the threshold of 262144, and 520 rows leave room for
        // the largest distance, 255.
        Bitmap fast = randomBitmap(700, 520, d);
        Bitmap plain = fast;
        SplitBlurBitmap(fast, d);
        ref::SplitBlur(plain, d);
        QVERIFY2(firstDifference(fast, plain).isEmpty(), qPrintable(firstDifference(fast, plain)));
        // Continues from the picture blurred above, so both sides have had six passes in total by
        // the final comparison.
        SplitBlurPasses(fast, d, 5);
        for (int i = 0; i < 5; ++i)
            ref::SplitBlur(plain, d);
        QVERIFY2(firstDifference(fast, plain).isEmpty(), qPrintable(firstDifference(fast, plain)));
    }
}

// The property value is not the pass count: value v means v + 1 split blur passes at distance 3,
// so 1 gives two passes and 4 gives five. The second value starts again from the original picture,
// not from the layer of the first.
void TestGeometric::gaussianBlurPasses()
{
    const Bitmap picture = randomBitmap(25, 20, 6);
    TOrImage image;
    image.SetPictureOriginal(pictureOf(picture));
    for (int value : {1, 4}) {
        image.SetPicGaussianBlur(value);
        Bitmap expected = picture;
        for (int i = 0; i < value + 1; ++i)
            ref::SplitBlur(expected, 3);
        QVERIFY(image.EffectLayer());
        QVERIFY(*image.EffectLayer() == expected);
        QVERIFY(displayed(image) == expected);
    }
    Bitmap onePassFewer = picture;
    ref::SplitBlur(onePassFewer, 3);
    QVERIFY(!(displayed(image) == onePassFewer));
    image.SetPicGaussianBlur(0);
    QVERIFY(!image.EffectLayer());
    QVERIFY(displayed(image) == picture);
}

// A pixel becomes the mean of its four direct neighbours, so the outermost rows and columns, which
// lack one, must keep their source values however many passes run.
void TestGeometric::antiAliasBorders()
{
    const Bitmap picture = randomBitmap(20, 15, 7);
    TOrImage image;
    image.SetPictureOriginal(pictureOf(picture));
    image.SetPicAntiAlias(5);
    // A reference into the control, not a copy, so no setter may be called on image while out is
    // still in use.
    const Bitmap& out = displayed(image);
    for (int x = 0; x < 20; ++x) {
        QCOMPARE(pixelOf(out, x, 0), pixelOf(picture, x, 0));
        QCOMPARE(pixelOf(out, x, 14), pixelOf(picture, x, 14));
    }
    for (int y = 0; y < 15; ++y) {
        QCOMPARE(pixelOf(out, 0, y), pixelOf(picture, 0, y));
        QCOMPARE(pixelOf(out, 19, y), pixelOf(picture, 19, y));
    }
    Bitmap expected = picture;
    for (int i = 0; i < 5; ++i)
        ref::AntiAlias(expected);
    QVERIFY(out == expected);

    // At most two pixels in one direction means that no pixel has neighbours on all four sides, so
    // nothing may change. Passing the width and height as the inclusive far corner also shows that
    // a rectangle reaching beyond the picture is accepted.
    for (QSize size : {QSize(2, 2), QSize(2, 9), QSize(9, 2), QSize(1, 1)}) {
        const Bitmap tiny = randomBitmap(size.width(), size.height(), 8);
        Bitmap b = tiny;
        AntiAliasRect(b, 0, 0, b.width(), b.height());
        QVERIFY(b == tiny);
    }
    // Corners given the wrong way round are swapped first; the rectangle is inclusive.
    Bitmap part = picture;
    AntiAliasRect(part, 5, 6, 3, 4);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x)
            if (x < 3 || x > 5 || y < 4 || y > 6)
                QCOMPARE(pixelOf(part, x, y), pixelOf(picture, x, y));
    // Pixel (3, 4) is the rectangle's top left corner after swapping. Its upper and left
    // neighbours lie outside the rectangle, yet they still count in the mean.
    QCOMPARE(channel(part, 3, 4, 0), (channel(picture, 3, 3, 0) + channel(picture, 3, 5, 0) + channel(picture, 2, 4, 0)
                                      + channel(picture, 4, 4, 0)) >> 2);
}

// Covers rectangles that stick out, are reversed or are empty of inner pixels, with one to six
// passes.
void TestGeometric::antiAliasMatchesPlainLoop()
{
    std::mt19937 random(21);
    for (int round = 0; round < 200; ++round) {
        parallelMinPixels() = round % 3 ? 0 : 256 * 1024;
        const int w = 1 + int(random() % 400), h = 1 + int(random() % 40);
        Bitmap fast = randomBitmap(w, h, round);
        Bitmap plain = fast;
        // Each coordinate lies between 2 before the first pixel and 1 past the width or height. In
        // every fourth round the far corner is random too, so it may come before the near one.
        const int l = int(random() % (w + 4)) - 2, t = int(random() % (h + 4)) - 2;
        const int r = round % 4 ? w : int(random() % (w + 4)) - 2, b = round % 4 ? h : int(random() % (h + 4)) - 2;
        const int passes = 1 + round % 6;
        // One pass goes through AntiAliasRect and higher counts through AntiAliasPasses; both must
        // equal the plain rectangle filter repeated that many times.
        if (passes == 1)
            AntiAliasRect(fast, l, t, r, b);
        else
            AntiAliasPasses(fast, l, t, r, b, passes);
        for (int i = 0; i < passes; ++i)
            ref::AntiAliasRect(plain, l, t, r, b);
        QVERIFY2(firstDifference(fast, plain).isEmpty(),
                 qPrintable(QStringLiteral("%1x%2 (%3,%4,%5,%6): %7").arg(w).arg(h).arg(l).arg(t).arg(r).arg(b)
                                .arg(firstDifference(fast, plain))));
    }
    parallelMinPixels() = 256 * 1024;
    Bitmap fast = randomBitmap(900, 400, 22);
    Bitmap plain = fast;
    AntiAliasPasses(fast, 0, 0, 900, 400, 20);
    for (int pass = 0; pass < 20; ++pass)
        ref::AntiAlias(plain);
    QVERIFY2(firstDifference(fast, plain).isEmpty(), qPrintable(firstDifference(fast, plain)));
}

// Sizes start at 1 by 1, so the scans also meet rows and columns with no neighbour to compare. The
// count n runs through 1, 2 and 3.
void TestGeometric::tracingMatchesPlainLoop()
{
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        parallelMinPixels() = round % 2 ? 0 : 256 * 1024;
        const int w = 1 + int(random() % 30), h = 1 + int(random() % 20);
        Bitmap fast = round % 3 ? patchBitmap(w, h, round) : randomBitmap(w, h, round);
        if (round % 7 == 0) // equal forward pairs everywhere: only the backward scan finds an edge
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    setPixel(fast, x, y, x == w - 1 && y == h - 1 && w >= 3 ? Rgb{255, 0, 0} : Rgb{0, 0, 255});
        Bitmap plain = fast;
        const int n = 1 + round % 3;
        TraceBitmap(fast, n);
        ref::Trace(plain, n);
        QVERIFY2(firstDifference(fast, plain).isEmpty(),
                 qPrintable(QStringLiteral("%1x%2 n=%3: %4").arg(w).arg(h).arg(n).arg(firstDifference(fast, plain))));
    }
}

// The argument matters up to 2: one and two give different pictures, while 3 and 10 give the same
// as 2. That is why the control set to 3 is compared with two further down.
void TestGeometric::tracing()
{
    Bitmap uniform = filled(12, 9, {40, 80, 120});
    TraceBitmap(uniform, 2);
    QVERIFY(isUniform(uniform, {40, 80, 120}));

    const Bitmap picture = patchBitmap(40, 30, 9);
    Bitmap one = picture, two = picture, three = picture, ten = picture;
    TraceBitmap(one, 1);
    TraceBitmap(two, 2);
    TraceBitmap(three, 3);
    TraceBitmap(ten, 10);
    QVERIFY(!(one == picture));
    QVERIFY(!(one == two));
    QVERIFY(two == three);
    QVERIFY(two == ten);
    // Marks are black; everything else is untouched.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            QVERIFY(pixelOf(two, x, y) == pixelOf(picture, x, y) || pixelOf(two, x, y) == (Rgb{0, 0, 0}));

    TOrImage image;
    image.SetPictureOriginal(pictureOf(picture));
    image.SetPicTrace(3);
    QVERIFY(displayed(image) == two);
    image.SetPicTrace(-1);
    QCOMPARE(image.PicTrace(), 0);
    QVERIFY(!image.EffectLayer());

    // One pixel wide: only the neighbours inside the column take part.
    Bitmap column = filled(1, 4, {255, 255, 255});
    setPixel(column, 0, 2, {0, 0, 255});
    TraceBitmap(column, 2);
    // The odd pixel is in row 2, and the mark appears in row 1, directly above it.
    QCOMPARE(pixelOf(column, 0, 1), (Rgb{0, 0, 0}));
}

// The palette index packs the levels as red * 32 + green * 4 + blue, so the lower level of a
// channel is also the lower index, and both tie rules agree.
void TestGeometric::halftoneNearestColour()
{
    // Every entry's levels: red and green in eight steps, blue in four.
    const int redGreen[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    const int blue[4] = {0, 85, 170, 255};
    const auto& palette = HalftonePalette();
    for (int r = 0; r < 8; ++r)
        for (int g = 0; g < 8; ++g)
            for (int b = 0; b < 4; ++b) {
                const plat::PaletteEntry& entry = palette[size_t(r * 32 + g * 4 + b)];
                QCOMPARE(int(entry.red), redGreen[r]);
                QCOMPARE(int(entry.green), redGreen[g]);
                QCOMPARE(int(entry.blue), blue[b]);
            }

    // Nearest colours, ties going to the lower level.
    const struct { int r, g, b, index; } cases[] = {
        {0, 0, 0, 0},        {255, 255, 255, 255}, {18, 0, 0, 0},    {19, 0, 0, 32},
        {0, 91, 0, 8},       {0, 92, 0, 12},       {164, 0, 0, 128}, {237, 237, 0, 216},
        {0, 0, 42, 0},       {0, 0, 43, 1},        {0, 0, 213, 3},   {200, 200, 212, 182},
        {128, 127, 128, 142},
    };
    for (const auto& c : cases) {
        QCOMPARE(int(HalftoneIndex(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b))), c.index);
        QCOMPARE(ref::HalftoneNearest(c.r, c.g, c.b), c.index);
    }

    // The filter's choice against a plain search over the written-out palette.
    std::mt19937 random(10);
    for (int i = 0; i < 20000; ++i) {
        const int r = int(random() % 256), g = int(random() % 256), b = int(random() % 256);
        QCOMPARE(int(HalftoneIndex(uint8_t(r), uint8_t(g), uint8_t(b))), ref::HalftoneNearest(r, g, b));
    }
}

// Interpolated values are cut off, not rounded, and the target's size alone sets the scale.
void TestGeometric::resample()
{
    Bitmap target(6, 4, PixelFormat::pf24bit);
    ResampleBitmap(filled(17, 9, {3, 99, 254}), target);
    QVERIFY(isUniform(target, {3, 99, 254}));

    Bitmap ramp = filled(2, 1, {0, 0, 0});
    setPixel(ramp, 1, 0, {255, 255, 255});
    Bitmap wide(4, 1, PixelFormat::pf24bit);
    ResampleBitmap(ramp, wide);
    // The step is (2 - 1) * 32768 / 4 = 8192, a quarter of a source pixel, so the weights of the
    // white pixel are 0, 1/4, 1/2 and 3/4. 255 / 4 = 63.75 becomes 63, and the last target pixel
    // stops at 191 instead of reaching 255.
    const int expected[] = {0, 63, 127, 191};
    for (int x = 0; x < 4; ++x)
        QCOMPARE(pixelOf(wide, x, 0)[0], expected[x]);

    // Two rows: the row weights come from ystep = (2 - 1) * 32768 div 4.
    Bitmap tall = filled(1, 2, {0, 0, 0});
    setPixel(tall, 0, 1, {100, 100, 100});
    Bitmap stretched(1, 4, PixelFormat::pf24bit);
    ResampleBitmap(tall, stretched);
    const int rows[] = {0, 25, 50, 75};
    for (int y = 0; y < 4; ++y)
        QCOMPARE(pixelOf(stretched, 0, y)[1], rows[y]);
}

// The setter takes a number of tiles across, but the value read back may be lower. Tile 2 on 100
// by 80 fits and gives a tile of 50 by 40, repeated from the top left corner.
void TestGeometric::tileSizesAndReadBacks()
{
    const Bitmap picture = randomBitmap(100, 80, 11);
    TOrImage image;
    image.SetPictureOriginal(pictureOf(picture));
    image.SetPicTile(2);
    QCOMPARE(image.PicTile(), 2);
    Bitmap tile(50, 40, PixelFormat::pf24bit);
    ResampleBitmap(picture, tile);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            QCOMPARE(pixelOf(*image.EffectLayer(), x, y), pixelOf(tile, x % 50, y % 40));

    TOrImage square;
    const Bitmap sixty = randomBitmap(60, 60, 12);
    square.SetPictureOriginal(pictureOf(sixty));
    square.SetPicTile(10);
    // Ten tiles across 60 pixels would be 6 wide; the control uses tiles of 10 by 10 instead and
    // stores 60 / 10 = 6.
    QCOMPARE(square.PicTile(), 6);
    Bitmap small(10, 10, PixelFormat::pf24bit);
    ResampleBitmap(sixty, small);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            QCOMPARE(pixelOf(*square.EffectLayer(), x, y), pixelOf(small, x % 10, y % 10));

    // Cut off at the edges: 65 by 23 in tiles of 10.
    TOrImage odd;
    const Bitmap oddPicture = randomBitmap(65, 23, 13);
    odd.SetPictureOriginal(pictureOf(oddPicture));
    odd.SetPicTile(100);
    // 65 / 10 = 6 whole tiles are reported, though a seventh, partial one is drawn: pixel (64, 22)
    // comes from tile position (64 % 10, 22 % 10) = (4, 2).
    QCOMPARE(odd.PicTile(), 6);
    ResampleBitmap(oddPicture, small);
    QCOMPARE(pixelOf(*odd.EffectLayer(), 64, 22), pixelOf(small, 4, 2));

    TOrImage tiny;
    tiny.SetPictureOriginal(pictureOf(randomBitmap(9, 5, 14)));
    tiny.SetPicTile(1);
    // A picture 9 wide holds no whole tile of 10, so the value drops to 0 and the effect is off.
    QCOMPARE(tiny.PicTile(), 0);
    QVERIFY(!tiny.EffectLayer());

    // Without a picture the value is kept and the rule applied when one arrives.
    TOrImage later;
    later.SetPicTile(10);
    QCOMPARE(later.PicTile(), 10);
    later.SetPictureOriginal(pictureOf(sixty));
    QCOMPARE(later.PicTile(), 6);
    QVERIFY(*later.EffectLayer() == *square.EffectLayer());
}

// The cases share one control and run in order. For the first four properties the high case leaves
// a layer in place, so the low case that follows also shows that clamping to 0 removes it. The
// upper limit of mosaic depends on the picture and is covered in pixelateBlocksAndClamp().
void TestGeometric::clamps()
{
    TOrImage image;
    image.SetPictureOriginal(pictureOf(randomBitmap(30, 30, 15)));
    struct Case {
        const char* name;
        int property; // index into geometricProperties()
        int in, stored;
    };
    const Case cases[] = {
        {"split blur high", 2, 300, 255}, {"split blur low", 2, -4, 0},
        {"gaussian high", 3, 60, 50},     {"gaussian low", 3, -1, 0},
        {"anti-alias high", 4, 51, 50},   {"anti-alias low", 4, -3, 0},
        {"trace high", 5, 11, 10},        {"trace low", 5, -1, 0},
        {"mosaic low", 1, -1, 0},         {"tile low", 6, -2, 0},
    };
    for (const Case& c : cases) {
        const Geometric& g = geometricProperties()[c.property];
        try {
            g.set(image, c.in);
        } catch (const plat::Error&) {
            // split blur 255 is past this picture's height; the value is stored anyway
        }
        QVERIFY2(g.get(image) == c.stored, c.name);
        if (c.stored == 0)
            QVERIFY2(!image.EffectLayer(), c.name);
    }
}

// Goes through every ordered pair of different properties, because each setter has to clear the
// others by itself.
void TestGeometric::settingAnyGeometricPropertyZeroesTheOthers()
{
    TOrImage image;
    const Bitmap picture = randomBitmap(40, 30, 16);
    image.SetPictureOriginal(pictureOf(picture));
    const auto& all = geometricProperties();
    for (size_t a = 0; a < all.size(); ++a)
        for (size_t b = 0; b < all.size(); ++b) {
            if (a == b)
                continue;
            // With value 0, property b already reads 0, as setting a has cleared it. The call must
            // still clear a and drop the layer, so a setter that returned early on an unchanged
            // value would fail.
            for (int value : {0, all[b].active}) {
                all[a].set(image, all[a].active);
                QVERIFY2(all[a].get(image) == all[a].active, all[a].name);
                QVERIFY(image.EffectLayer());
                all[b].set(image, value);
                for (size_t k = 0; k < all.size(); ++k)
                    if (k != b)
                        QVERIFY2(all[k].get(image) == 0, qPrintable(QStringLiteral("%1 after %2 := %3")
                                                                        .arg(QLatin1String(all[k].name), QLatin1String(all[b].name))
                                                                        .arg(value)));
                QCOMPARE(all[b].get(image), value);
                QCOMPARE(image.EffectLayer() != nullptr, value != 0);
                if (value == 0)
                    QVERIFY(displayed(image) == picture);
            }
        }
}

void TestGeometric::layerRebuiltFromBaseNeverAccumulates()
{
    const Bitmap picture = randomBitmap(30, 25, 17);
    TOrImage image;
    image.SetPictureOriginal(pictureOf(picture));
    image.SetPicEmboss(true);
    // A copy, since the next setter call may replace the layer behind the pointer.
    const Bitmap once = *image.EffectLayer();
    image.SetPicEmboss(true);
    QVERIFY(*image.EffectLayer() == once);
    Bitmap expected = picture;
    ref::Emboss(expected);
    QVERIFY(once == expected);
    // A tone change reuses the layer as the chain's input.
    image.SetPicInvert(true);
    ToneEffects inverted;
    inverted.Invert = true;
    QVERIFY(displayed(image) == ref::ToneChain(expected, nullptr, inverted));
    // A new picture gets the effect redone for it.
    const Bitmap next = randomBitmap(12, 11, 18);
    image.SetPictureOriginal(pictureOf(next));
    Bitmap embossedNext = next;
    ref::Emboss(embossedNext);
    // The layer is compared rather than the displayed picture because Invert is still on and would
    // change what is displayed.
    QVERIFY(*image.EffectLayer() == embossedNext);
}

// When a filter fails, the new value stays stored, the other properties are already 0, the layer
// holds the unfiltered picture and the displayed picture is still the one from before the call.
// Each case needs a picture too low for its filter: gaussian blur samples at distance 3, so 3 rows
// are too few, and emboss needs a second row.
void TestGeometric::rangeErrors()
{
    struct Case {
        const char* name;
        QSize size;
        std::function<void(TOrImage&)> set;
        int property;
        int stored;
    };
    const Case cases[] = {
        {"split blur 200 on 150 rows", {20, 150}, [](TOrImage& i) { i.SetPicSplitBlur(200); }, 2, 200},
        {"split blur 10 on 10 rows", {20, 10}, [](TOrImage& i) { i.SetPicSplitBlur(10); }, 2, 10},
        {"gaussian on 3 rows", {20, 3}, [](TOrImage& i) { i.SetPicGaussianBlur(1); }, 3, 1},
        {"emboss on 1 row", {20, 1}, [](TOrImage& i) { i.SetPicEmboss(true); }, 0, 1},
    };
    for (const Case& c : cases) {
        TOrImage image;
        const Bitmap picture = randomBitmap(c.size.width(), c.size.height(), 19);
        image.SetPictureOriginal(pictureOf(picture));
        // Brightness and mosaic make the displayed picture differ from the original beforehand.
        // Without them, a display left alone and one recomputed from the unfiltered layer could
        // not be told apart.
        image.SetPicBrightness(20);
        image.SetPicMosaic(2);
        const Bitmap before = displayed(image);
        QVERIFY2(raisesRangeError([&] { c.set(image); }), c.name);
        const auto& all = geometricProperties();
        QVERIFY2(all[c.property].get(image) == c.stored, c.name);
        for (size_t k = 0; k < all.size(); ++k)
            if (int(k) != c.property)
                QVERIFY2(all[k].get(image) == 0, c.name);
        QVERIFY2(image.EffectLayer() && *image.EffectLayer() == picture, c.name);
        QVERIFY2(displayed(image) == before, c.name);
        // Later recomputations take the unfiltered layer.
        image.SetPicBrightness(0);
        QVERIFY2(displayed(image) == picture, c.name);
        // A new picture runs the filter again and fails the same way.
        QVERIFY2(raisesRangeError([&] { image.SetPictureOriginal(pictureOf(picture)); }), c.name);
    }
}

QTEST_MAIN(TestGeometric)
#include "tst_geometric.moc"
