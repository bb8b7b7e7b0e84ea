// The picture control's tone chain, noise layer, picture conversion and painting.
#include "PixelHelpers.h"
#include "Reference.h"
#include "effects/PictureControl.h"
#include "effects/ParallelRows.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Error.h"

#include <QEnterEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using plat::Bitmap;
using plat::PixelFormat;

namespace {

// Checks a picture control by feeding it small pictures with known pixels and comparing what it
// displays with worked values or with the plain reference loops in ref. A test usually assigns an
// original, which the control converts to a 24-bit bitmap, then calls effect setters and reads
// back the displayed bitmap, the noise layer or the effect layer. The noise generator's state and
// the parallel threshold are shared by the whole process. The generator is therefore reset before
// each test, and a test that changes the threshold puts it back at its end.
const Bitmap& displayed(TOrImage& image) { return image.PictureDisplayed().bitmap(); }
const Bitmap& original(TOrImage& image) { return image.PictureOriginal().bitmap(); }

// A graphic whose drawing fails, like a damaged picture.
class FailingGraphic : public plat::Graphic {
public:
    // A size above zero, so the graphic does not pass for an empty picture.
    int width() const override { return 4; }
    int height() const override { return 4; }
    // Cloning succeeds, so the graphic can be copied around freely and the error comes only from
    // drawing or converting it.
    std::unique_ptr<plat::Graphic> clone() const override { return std::make_unique<FailingGraphic>(); }
    void draw(QPainter&, const QRect&) const override { throw plat::Error(QStringLiteral("Damaged picture")); }
    void loadFromFile(const QString&) override {}
    void saveToFile(const QString&) const override {}
    // Throws the same message as draw, so the test sees one and the same error whichever of the
    // two a conversion uses.
    Bitmap toBitmap24() const override { throw plat::Error(QStringLiteral("Damaged picture")); }
};

// Gives the generator state after a number of draws without touching the shared state, so a test
// can tell how many draws a fill used up. The unsigned arithmetic wraps at 32 bits, which is part
// of the sequence: from 0 it goes to 1, then to 134775814.
uint32_t stepped(uint32_t state, int draws)
{
    for (int i = 0; i < draws; ++i)
        state = state * 134775813u + 1u;
    return state;
}

} // namespace

// Qt Test runs each private slot as a test of its own, in the order declared, except init, which
// it calls before every one of them.
class TestToneChain : public QObject {
    Q_OBJECT
private slots:
    // Restarts the noise generator at state 0. Tests that expect exact noise values depend on
    // this, since otherwise the draws of earlier tests would shift them.
    void init() { resetPictureControl(); }

    void chainCasesThroughTheControl();
    void splitLightValues();
    void grayScaleMatchesExtendedPrecisionEverywhere();
    void fastChainMatchesPlainLoop();
    void everyEffectOffCopiesTheOriginal();
    void setterClampsAndExclusions();

    void noiseGeneratorAndFirstColourFill();
    void noiseOneAndTwoDrawButChangeNothing();
    void noiseRedrawnOnEverySetterAndPicture();
    void monoNoiseWritesOneValueToAllChannels();
    void rowWiseNoiseFillMatchesOneDrawAfterAnother();

    void eightBitBitmapConvertedInPlace();
    void jpegConvertedToBitmap();
    void failedConversionLeavesControlUsable();
    void emptyOriginalStoresValuesAndBuildsLaterPicture();
    void resetEffects();

    void centerAndStretchPainting();
    void autoSizeMouseAndProgress();
};

// Runs one pixel at a time through the whole control, with the expected results written out by
// hand. Unlike the comparisons with the reference loops, this also catches a mistake that both
// implementations share.
void TestToneChain::chainCasesThroughTheControl()
{
    struct Case {
        const char* name;
        // Sets one or more effects. The picture is already in place by then, so the setters
        // themselves have to bring the displayed picture up to date.
        std::function<void(TOrImage&)> set;
        // The pixel before and after, in the order red, green, blue.
        Rgb in, out;
    };
    // Posterize rounds value / n to the nearest whole, halves to even, and multiplies back: with
    // 2, 1 gives 0 and 3 gives 4. White becomes 256, and the chain keeps that unclamped until
    // later steps have run: darkness 1 takes off 256 * 1 / 255, cut to 1, leaving 255, where a
    // clamped value would end at 254. Solorize n inverts a pixel whose truncated average is above
    // 255 - n. Contrast 100 moves 100 away from 127 by 27 * 100 / 255, cut to 10, giving 90.
    const Case cases[] = {
        {"posterize 2", [](TOrImage& i) { i.SetPicPosterize(2); }, {1, 3, 5}, {0, 4, 4}},
        {"posterize 2 clamps 256", [](TOrImage& i) { i.SetPicPosterize(2); }, {255, 255, 255}, {255, 255, 255}},
        {"posterize 2, 256 unclamped into darkness", [](TOrImage& i) { i.SetPicPosterize(2); i.SetPicDarkness(1); },
         {255, 255, 255}, {255, 255, 255}},
        {"darkness 1 alone", [](TOrImage& i) { i.SetPicDarkness(1); }, {255, 255, 255}, {254, 254, 254}},
        {"posterize 255", [](TOrImage& i) { i.SetPicPosterize(255); }, {127, 128, 0}, {0, 255, 0}},
        {"posterize 100", [](TOrImage& i) { i.SetPicPosterize(100); }, {255, 249, 250}, {255, 200, 200}},
        {"posterize 100 lightness 255", [](TOrImage& i) { i.SetPicPosterize(100); i.SetPicLightness(255); },
         {255, 0, 0}, {255, 255, 255}},
        {"solorize 1 inverts white", [](TOrImage& i) { i.SetPicSolorize(1); }, {255, 255, 255}, {0, 0, 0}},
        {"solorize 1 keeps 254 average", [](TOrImage& i) { i.SetPicSolorize(1); }, {255, 255, 254}, {255, 255, 254}},
        {"solorize 255 inverts average 1", [](TOrImage& i) { i.SetPicSolorize(255); }, {1, 1, 1}, {254, 254, 254}},
        {"solorize 255 keeps average 0", [](TOrImage& i) { i.SetPicSolorize(255); }, {0, 0, 2}, {0, 0, 2}},
        {"contrast -255", [](TOrImage& i) { i.SetPicContrast(-255); }, {10, 127, 250}, {127, 127, 127}},
        {"contrast 255", [](TOrImage& i) { i.SetPicContrast(255); }, {0, 128, 200}, {0, 129, 255}},
        {"contrast 100", [](TOrImage& i) { i.SetPicContrast(100); }, {100, 127, 150}, {90, 127, 159}},
        {"lightness 255", [](TOrImage& i) { i.SetPicLightness(255); }, {0, 100, 200}, {255, 255, 255}},
        {"lightness 100", [](TOrImage& i) { i.SetPicLightness(100); }, {0, 100, 200}, {100, 160, 221}},
        {"darkness 255", [](TOrImage& i) { i.SetPicDarkness(255); }, {0, 100, 200}, {0, 0, 0}},
        {"darkness 100", [](TOrImage& i) { i.SetPicDarkness(100); }, {0, 100, 200}, {0, 61, 122}},
        {"brightness -255", [](TOrImage& i) { i.SetPicBrightness(-255); }, {10, 200, 255}, {0, 0, 0}},
        {"brightness 50", [](TOrImage& i) { i.SetPicBrightness(50); }, {10, 200, 255}, {60, 250, 255}},
        {"split light 1", [](TOrImage& i) { i.SetPicSplitlight(1); }, {85, 127, 1}, {128, 180, 2}},
        {"split light 2", [](TOrImage& i) { i.SetPicSplitlight(2); }, {85, 85, 85}, {181, 181, 181}},
        {"gray red", [](TOrImage& i) { i.SetPicGrayScale(true); }, {255, 0, 0}, {76, 76, 76}},
        {"gray red inverted", [](TOrImage& i) { i.SetPicGrayScale(true); i.SetPicInvert(true); }, {255, 0, 0},
         {179, 179, 179}},
        {"gray half (0,0,50)", [](TOrImage& i) { i.SetPicGrayScale(true); }, {0, 0, 50}, {6, 6, 6}},
        {"gray half (0,7,67)", [](TOrImage& i) { i.SetPicGrayScale(true); }, {0, 7, 67}, {12, 12, 12}},
        {"gray half (0,57,17)", [](TOrImage& i) { i.SetPicGrayScale(true); }, {0, 57, 17}, {35, 35, 35}},
        {"gray half (0,135,235)", [](TOrImage& i) { i.SetPicGrayScale(true); }, {0, 135, 235}, {105, 105, 105}},
        {"gray wins over saturation", [](TOrImage& i) { i.SetPicGrayScale(true); i.SetPicSaturation(255); },
         {255, 0, 0}, {76, 76, 76}},
        {"saturation -255", [](TOrImage& i) { i.SetPicSaturation(-255); }, {10, 20, 40}, {23, 23, 23}},
        {"saturation 255", [](TOrImage& i) { i.SetPicSaturation(255); }, {10, 20, 40}, {0, 17, 57}},
        {"saturation -100", [](TOrImage& i) { i.SetPicSaturation(-100); }, {0, 100, 255}, {47, 108, 201}},
        {"invert", [](TOrImage& i) { i.SetPicInvert(true); }, {0, 100, 255}, {255, 155, 0}},
        {"split light before gray", [](TOrImage& i) { i.SetPicSplitlight(1); i.SetPicGrayScale(true); },
         {85, 85, 85}, {128, 128, 128}},
    };
    // A new control for each case, so no effect carries over from the case before.
    for (const Case& c : cases) {
        TOrImage image;
        image.SetPictureOriginal(pictureOf(filled(1, 1, c.in)));
        c.set(image);
        const Rgb got = pixelOf(displayed(image), 0, 0);
        // The message names the case, because the line number is the same for the whole table.
        QVERIFY2(got == c.out, qPrintable(QStringLiteral("%1: %2 gave %3, expected %4")
                                              .arg(QLatin1String(c.name), rgbText(c.in), rgbText(got), rgbText(c.out))));
    }
}

// The curve fits 255 * sin(c / 255 * 90 degrees), rounded: 85 is a third of the way, sin 30 is
// 0.5, and 127.5 becomes 128. Both ends stay fixed, and the values between are lifted or kept.
void TestToneChain::splitLightValues()
{
    const int table[][2] = {{0, 0}, {1, 2}, {85, 128}, {127, 180}, {128, 181}, {200, 241}, {254, 255}, {255, 255}};
    // These few pairs pin the curve without help from the reference function, which the next loop
    // then uses for all 256 inputs.
    for (auto [c, f] : table)
        QCOMPARE(SplitLightValue(c), f);
    for (int c = 0; c < 256; ++c)
        QCOMPARE(SplitLightValue(c), ref::SplitLight(c));
}

// Walks through all 16,777,216 colours because the trouble lies in sums that end in a half. With
// weights 0.30, 0.59 and 0.11, (0,0,50) makes 5.5 and must give 6, while (0,57,17) makes 35.5 and
// must give 35, so no simple rounding rule can replace the exact precision. A plain if keeps the
// loop quick, and the failure text is built only when needed.
void TestToneChain::grayScaleMatchesExtendedPrecisionEverywhere()
{
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b)
                if (GrayValue(r, g, b) != ref::GrayScale(r, g, b))
                    QFAIL(qPrintable(QStringLiteral("gray of %1").arg(rgbText({r, g, b}))));
}

// Compares the fast chain with the plain loop for random mixes of effects, sizes and noise. It
// calls ApplyToneChain directly, so nothing clamps the values on the way in.
void TestToneChain::fastChainMatchesPlainLoop()
{
    // The fixed seed gives the same sequence of numbers on each run, so a failing round can be
    // found again by its number.
    std::mt19937 random(7);
    auto pick = [&](int lo, int hi) { return lo + int(random() % unsigned(hi - lo + 1)); };
    const int64_t savedMin = parallelMinPixels();
    for (int round = 0; round < 400; ++round) {
        ToneEffects e;
        const bool wide = round % 5 == 4; // values beyond the dialog's range
        // Leaves an effect off in about two rounds of three, so that short chains and skipped
        // steps are tried as well as full ones.
        auto maybe = [&](int lo, int hi) { return random() % 3 == 0 ? pick(lo, hi) : 0; };
        // Only one of the two is ever set, as the control's setters also ensure.
        if (random() % 2)
            e.Posterize = maybe(1, wide ? 600 : 255);
        else
            e.Solorize = maybe(1, 255);
        // The wide ranges open just the sides that the setters leave unbounded: upwards for
        // contrast and saturation, downwards for lightness and darkness. Brightness is clamped on
        // both sides and so keeps its range.
        e.Contrast = maybe(-255, wide ? 2000 : 255);
        e.Lightness = maybe(wide ? -2000 : -255, 255);
        e.Darkness = maybe(wide ? -2000 : -255, 255);
        e.Brightness = maybe(-255, 255);
        e.Splitlight = maybe(1, 10);
        e.GrayScale = random() % 4 == 0;
        e.Saturation = maybe(-255, wide ? 2000 : 255);
        e.Invert = random() % 3 == 0;
        const int w = pick(1, 40), h = pick(1, 30);
        const Bitmap input = randomBitmap(w, h, round);
        Bitmap noise;
        const bool withNoise = random() % 2;
        if (withNoise) {
            // The layer must have the size of the input, as noise is added pixel by pixel.
            noise = Bitmap(w, h, PixelFormat::pf24bit);
            FillNoiseLayer(noise, pick(1, 700), random() % 2);
        }
        // Odd rounds set the threshold to 0 so that even the smallest bitmap qualifies for the
        // parallel path. Even rounds use the normal threshold.
        parallelMinPixels() = round % 2 ? 0 : savedMin;
        Bitmap out;
        ApplyToneChain(input, withNoise ? &noise : nullptr, out, e);
        const Bitmap expected = ref::ToneChain(input, withNoise ? &noise : nullptr, e);
        const QString diff = firstDifference(out, expected);
        QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(diff)));
    }
    parallelMinPixels() = savedMin;
}

void TestToneChain::everyEffectOffCopiesTheOriginal()
{
    TOrImage image;
    const Bitmap picture = randomBitmap(33, 17, 3);
    image.SetPictureOriginal(pictureOf(picture));
    QVERIFY(displayed(image) == picture);
    image.SetPicBrightness(40);
    // Going back to 0 must restore the picture exactly, which works only if each build starts from
    // the original. Undoing the change on the displayed pixels would not do: 240 + 40 is clamped
    // to 255, and 255 - 40 is 215.
    image.SetPicBrightness(0);
    QVERIFY(displayed(image) == picture);
}

// Covers the range of each setter and the two pairs of effects that shut each other out. Some
// ranges are open on one side: contrast -300 is stored as -255, but 1000 stays 1000.
void TestToneChain::setterClampsAndExclusions()
{
    struct Case {
        const char* name;
        // Pointers to the setter and getter let one loop serve all the properties.
        void (TOrImage::*set)(int);
        int (TOrImage::*get)() const;
        int in, stored;
    };
    const Case cases[] = {
        {"brightness high", &TOrImage::SetPicBrightness, &TOrImage::PicBrightness, 300, 255},
        {"brightness low", &TOrImage::SetPicBrightness, &TOrImage::PicBrightness, -300, -255},
        {"contrast low", &TOrImage::SetPicContrast, &TOrImage::PicContrast, -300, -255},
        {"contrast no upper bound", &TOrImage::SetPicContrast, &TOrImage::PicContrast, 1000, 1000},
        {"lightness high", &TOrImage::SetPicLightness, &TOrImage::PicLightness, 300, 255},
        {"lightness no lower bound", &TOrImage::SetPicLightness, &TOrImage::PicLightness, -1000, -1000},
        {"darkness high", &TOrImage::SetPicDarkness, &TOrImage::PicDarkness, 256, 255},
        {"darkness no lower bound", &TOrImage::SetPicDarkness, &TOrImage::PicDarkness, -1000, -1000},
        {"saturation low", &TOrImage::SetPicSaturation, &TOrImage::PicSaturation, -256, -255},
        {"saturation no upper bound", &TOrImage::SetPicSaturation, &TOrImage::PicSaturation, 500, 500},
        {"split light high", &TOrImage::SetPicSplitlight, &TOrImage::PicSplitlight, 11, 10},
        {"split light low", &TOrImage::SetPicSplitlight, &TOrImage::PicSplitlight, -1, 0},
        {"colour noise negative", &TOrImage::SetPicColorNoise, &TOrImage::PicColorNoise, -5, 0},
        {"colour noise large", &TOrImage::SetPicColorNoise, &TOrImage::PicColorNoise, 9000, 9000},
        {"mono noise negative", &TOrImage::SetPicMonoNoise, &TOrImage::PicMonoNoise, -5, 0},
        {"posterize negative", &TOrImage::SetPicPosterize, &TOrImage::PicPosterize, -1, 0},
        {"posterize large", &TOrImage::SetPicPosterize, &TOrImage::PicPosterize, 5000, 5000},
        {"solorize high", &TOrImage::SetPicSolorize, &TOrImage::PicSolorize, 300, 255},
        {"solorize low", &TOrImage::SetPicSolorize, &TOrImage::PicSolorize, -1, 0},
    };
    for (const Case& c : cases) {
        TOrImage image;
        image.SetPictureOriginal(pictureOf(filled(2, 2, {9, 9, 9})));
        (image.*c.set)(c.in);
        QVERIFY2((image.*c.get)() == c.stored, c.name);
    }

    // No picture is set here, so the exclusions must work on the stored values alone.
    TOrImage image;
    // In each pair the value set last wins and puts the other back to 0, in both directions.
    image.SetPicPosterize(4);
    image.SetPicSolorize(10);
    QCOMPARE(image.PicPosterize(), 0);
    QCOMPARE(image.PicSolorize(), 10);
    image.SetPicPosterize(4);
    QCOMPARE(image.PicSolorize(), 0);
    image.SetPicColorNoise(30);
    image.SetPicMonoNoise(20);
    QCOMPARE(image.PicColorNoise(), 0);
    QCOMPARE(image.PicMonoNoise(), 20);
    image.SetPicColorNoise(30);
    QCOMPARE(image.PicMonoNoise(), 0);
}

void TestToneChain::noiseGeneratorAndFirstColourFill()
{
    // The first six draws from state 0. The fill further down uses these same numbers, three to a
    // pixel.
    const int draws[] = {0, 8, 219, 51, 69, 171};
    for (int d : draws)
        QCOMPARE(NoiseRandom(255), d);

    // The draws above have moved the generator on, so it goes back to the start for the fill.
    resetPictureControl();
    QCOMPARE(noiseRandomState(), 0u);
    TOrImage image;
    image.SetPictureOriginal(pictureOf(filled(2, 1, {200, 200, 200})));
    image.SetPicColorNoise(255);
    QVERIFY(image.NoiseLayer());
    // Each channel gets its draw less 127, but at least 0, in the order red, green, blue. Draws 0,
    // 8 and 219 give 0, 0 and 92; draws 51, 69 and 171 give 0, 0 and 44.
    QCOMPARE(pixelOf(*image.NoiseLayer(), 0, 0), (Rgb{0, 0, 92}));
    QCOMPARE(pixelOf(*image.NoiseLayer(), 1, 0), (Rgb{0, 0, 44}));
    // Noise is added to the picture and clamped: 200 + 92 becomes 255, and 200 + 44 stays 244.
    QCOMPARE(pixelOf(displayed(image), 0, 0), (Rgb{200, 200, 255}));
    QCOMPARE(pixelOf(displayed(image), 1, 0), (Rgb{200, 200, 244}));

    // The same first fill when the noise value comes before the picture.
    resetPictureControl();
    TOrImage later;
    later.SetPicColorNoise(255);
    // Without a picture there is no size to fill, so no layer is made. No draws may be used up
    // either, or the pixels below would come out different.
    QVERIFY(!later.NoiseLayer());
    later.SetPictureOriginal(pictureOf(filled(2, 1, {200, 200, 200})));
    QCOMPARE(pixelOf(displayed(later), 0, 0), (Rgb{200, 200, 255}));
    QCOMPARE(pixelOf(displayed(later), 1, 0), (Rgb{200, 200, 244}));
}

// With 1 the only draw is 0, and with 2 the draws are 0 or 1 less 1, so nothing above 0 is left to
// add. The layer must still be filled, because skipping it would shift all later noise.
void TestToneChain::noiseOneAndTwoDrawButChangeNothing()
{
    const Bitmap picture = randomBitmap(4, 3, 11);
    struct Case {
        int n;
        bool mono;
        // Draws for 4 x 3 pixels: three each for colour noise, which makes 36, and one each for
        // mono noise, which makes 12.
        int draws;
    };
    for (Case c : {Case{1, false, 36}, Case{2, false, 36}, Case{1, true, 12}, Case{2, true, 12}}) {
        TOrImage image;
        image.SetPictureOriginal(pictureOf(picture));
        // The state runs on from case to case, so each one measures from where it starts.
        const uint32_t before = noiseRandomState();
        if (c.mono)
            image.SetPicMonoNoise(c.n);
        else
            image.SetPicColorNoise(c.n);
        QCOMPARE(noiseRandomState(), stepped(before, c.draws));
        QVERIFY(image.NoiseLayer());
        QVERIFY(displayed(image) == picture);
    }
}

void TestToneChain::noiseRedrawnOnEverySetterAndPicture()
{
    TOrImage image;
    image.SetPictureOriginal(pictureOf(filled(16, 16, {100, 100, 100})));
    image.SetPicColorNoise(255);
    // A copy, not a reference, since the next setter rebuilds the displayed picture.
    const Bitmap first = displayed(image);
    // The same value again still draws a new layer, so this setter must not return early when
    // nothing has changed.
    image.SetPicColorNoise(255);
    const Bitmap second = displayed(image);
    QVERIFY(!(first == second));
    // A tone setter reuses the layer.
    image.SetPicBrightness(0);
    // Brightness 0 changes no pixel, so any difference here would mean that the noise was drawn
    // anew.
    QVERIFY(displayed(image) == second);
    // A new picture gets a fresh layer of its own size.
    image.SetPictureOriginal(pictureOf(filled(5, 7, {100, 100, 100})));
    QCOMPARE(image.NoiseLayer()->width(), 5);
    QCOMPARE(image.NoiseLayer()->height(), 7);
    QCOMPARE(displayed(image).width(), 5);
    // Values never go below the picture and reach at most 127 for 255.
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 5; ++x)
            for (int v : pixelOf(displayed(image), x, y))
                QVERIFY(v >= 100 && v <= 227);
    // Setting the noise to 0 drops the layer instead of keeping one full of zeros.
    image.SetPicColorNoise(0);
    QVERIFY(!image.NoiseLayer());
}

void TestToneChain::monoNoiseWritesOneValueToAllChannels()
{
    TOrImage image;
    image.SetPictureOriginal(pictureOf(filled(20, 10, {0, 0, 0})));
    // Draws reach 599, and less 300 that is up to 299, so the largest ones must be cut to 255 to
    // fit a byte.
    image.SetPicMonoNoise(600);
    bool clamped = false;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const Rgb n = pixelOf(*image.NoiseLayer(), x, y);
            QVERIFY(n[0] == n[1] && n[1] == n[2]);
            clamped = clamped || n[0] == 255;
        }
    QVERIFY(clamped); // 600 reaches 255 by clamping
    // On a black picture the sum is the noise itself.
    QVERIFY(displayed(image) == *image.NoiseLayer());
}

// The fast fill must give the same bytes as drawing one number after another, and leave the
// generator in the same state, whichever way the rows are shared out.
void TestToneChain::rowWiseNoiseFillMatchesOneDrawAfterAnother()
{
    const int64_t savedMin = parallelMinPixels();
    for (bool mono : {false, true})
        for (int n : {1, 255, 1000, 70000}) {
            // Lets the parallel path take this small bitmap.
            parallelMinPixels() = 0;
            const uint32_t before = noiseRandomState();
            Bitmap fast(123, 77, PixelFormat::pf24bit);
            FillNoiseLayer(fast, n, mono);
            const uint32_t after = noiseRandomState();
            // The generator only steps forwards, so going back means starting again and stepping
            // until the earlier state returns. The loop ends because that state was itself reached
            // by stepping from the reset.
            resetNoiseRandom();
            while (noiseRandomState() != before) // step the generator back to where it was
                NoiseRandom(1);
            Bitmap plain(123, 77, PixelFormat::pf24bit);
            ref::FillNoise(plain, n, mono);
            // Equal end states show that both fills used the same number of draws.
            QCOMPARE(noiseRandomState(), after);
            QVERIFY2(firstDifference(fast, plain).isEmpty(), qPrintable(firstDifference(fast, plain)));
        }
    parallelMinPixels() = savedMin;
}

void TestToneChain::eightBitBitmapConvertedInPlace()
{
    Bitmap indexed(3, 2, PixelFormat::pf8bit);
    indexed.palette().resize(256);
    // The three channels follow different rules, so swapped channels show up: entry 10 is (10,
    // 245, 5).
    for (int i = 0; i < 256; ++i)
        indexed.palette()[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
    // Includes the first and last palette entries, 0 and 255.
    const uint8_t indices[2][3] = {{0, 10, 200}, {255, 128, 7}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            indexed.scanLine(y)[x] = indices[y][x];
    // Looks the expected colours up in the palette of the source bitmap, which therefore has to
    // stay as it is. A failed check leaves only this lambda, but Qt Test still reports the test as
    // failed.
    auto expect = [&](const Bitmap& b) {
        QCOMPARE(b.pixelFormat(), PixelFormat::pf24bit);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const auto& e = indexed.palette()[indices[y][x]];
                QCOMPARE(pixelOf(b, x, y), (Rgb{e.red, e.green, e.blue}));
            }
    };
    TOrImage image;
    image.SetPictureOriginal(pictureOf(indexed));
    expect(original(image));
    expect(displayed(image));

    // The same through a BMP file loaded straight into the container.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("indexed.bmp"));
    indexed.saveToFile(path);
    TOrImage loaded;
    // This goes past SetPictureOriginal, so the control has to notice the change in its own
    // container and convert the picture from there.
    loaded.PictureOriginal().loadFromFile(path);
    expect(original(loaded));
    expect(displayed(loaded));
}

void TestToneChain::jpegConvertedToBitmap()
{
    const Bitmap source = patchBitmap(48, 32, 5);
    const QByteArray data = plat::JpegImage::encode(source);
    QVERIFY(!data.isEmpty());
    // JPEG loses detail, so the expected picture is the decoded data and not the source bitmap.
    const Bitmap decoded = plat::JpegImage::decode(data);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    {
        // The inner scope closes the file, which writes out everything buffered before the control
        // reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    TOrImage image;
    // Set before the picture arrives, so that loading must apply an effect already stored.
    image.SetPicInvert(true);
    image.PictureOriginal().loadFromFile(path);
    // The container must now hold a bitmap in place of the JPEG graphic.
    QVERIFY(dynamic_cast<Bitmap*>(image.PictureOriginal().graphic()));
    QCOMPARE(original(image).pixelFormat(), PixelFormat::pf24bit);
    QCOMPARE(original(image).width(), 48);
    QCOMPARE(original(image).height(), 32);
    QVERIFY2(firstDifference(original(image), decoded).isEmpty(), "original is the decoded JPEG");
    ToneEffects inverted;
    inverted.Invert = true;
    QVERIFY(firstDifference(displayed(image), ref::ToneChain(decoded, nullptr, inverted)).isEmpty());

    // Assigned from another container as a JPEG graphic.
    TOrImage assigned;
    assigned.SetPictureOriginal(pictureOf(plat::JpegImage(data)));
    QVERIFY(firstDifference(original(assigned), decoded).isEmpty());
    QVERIFY(firstDifference(displayed(assigned), decoded).isEmpty());
}

void TestToneChain::failedConversionLeavesControlUsable()
{
    TOrImage image;
    bool raised = false;
    try {
        // The error must come out of the setter to the caller, not be swallowed during conversion.
        image.SetPictureOriginal(pictureOf(FailingGraphic()));
    } catch (const plat::Error& e) {
        raised = e.message() == QLatin1String("Damaged picture");
    }
    QVERIFY(raised);
    const Bitmap picture = randomBitmap(6, 6, 1);
    // The same control is used again on purpose: a flag or half-built state left behind by the
    // error would spoil this assignment or the setter after it.
    image.SetPictureOriginal(pictureOf(picture));
    QVERIFY(displayed(image) == picture);
    image.SetPicInvert(true);
    QCOMPARE(pixelOf(displayed(image), 2, 3)[0], 255 - pixelOf(picture, 2, 3)[0]);
}

// Values set without a picture are only stored. The first picture then has to build both layers
// and the displayed result in one go.
void TestToneChain::emptyOriginalStoresValuesAndBuildsLaterPicture()
{
    TOrImage image;
    image.SetPicBrightness(50);
    image.SetPicColorNoise(40);
    image.SetPicMosaic(4);
    QCOMPARE(image.PicBrightness(), 50);
    QCOMPARE(image.PicColorNoise(), 40);
    QCOMPARE(image.PicMosaic(), 4);
    QVERIFY(!image.NoiseLayer());
    QVERIFY(!image.EffectLayer());
    QVERIFY(!image.PictureDisplayed().graphic());

    const Bitmap picture = randomBitmap(9, 8, 2);
    image.SetPictureOriginal(pictureOf(picture));
    QVERIFY(image.NoiseLayer() && image.EffectLayer());
    // The mosaic is worked out separately on a copy, to compare with the effect layer.
    Bitmap pixelated = picture;
    PixelateBitmap(pixelated, 4);
    QVERIFY(*image.EffectLayer() == pixelated);
    ToneEffects e;
    e.Brightness = 50;
    // The tone chain starts from the pixelated layer, not from the original. The noise is random,
    // so the expected picture takes the control's own layer.
    QVERIFY(firstDifference(displayed(image), ref::ToneChain(pixelated, image.NoiseLayer(), e)).isEmpty());

    // Emptied: the displayed picture goes, the layers stay until the next picture.
    image.PictureOriginal().clear();
    QVERIFY(!image.PictureDisplayed().graphic());
    QVERIFY(image.NoiseLayer() && image.EffectLayer());
    // A setter on the emptied control must not build a picture from the layers that are still
    // there.
    image.SetPicBrightness(10);
    QVERIFY(!image.PictureDisplayed().graphic());
}

void TestToneChain::resetEffects()
{
    TOrImage image;
    const Bitmap picture = randomBitmap(12, 9, 4);
    image.SetPictureOriginal(pictureOf(picture));
    image.SetPicBrightness(10);
    image.SetPicContrast(20);
    image.SetPicGrayScale(true);
    image.SetPicLightness(5);
    image.SetPicDarkness(5);
    image.SetPicSaturation(30);
    image.SetPicSplitlight(2);
    image.SetPicInvert(true);
    // Only one effect of each exclusive pair is set, here mono noise and solorize, since setting
    // the other would clear it.
    image.SetPicMonoNoise(50);
    image.SetPicSolorize(9);
    image.SetPicAntiAlias(2);
    // Makes sure there is something to undo, as the checks after the reset would otherwise prove
    // nothing.
    QVERIFY(!(displayed(image) == picture));
    image.ResetEffects();
    // The two on/off properties become 0 or 1 here, so one loop can check them all.
    const int values[] = {image.PicBrightness(), image.PicContrast(), image.PicGrayScale(), image.PicLightness(),
                          image.PicDarkness(), image.PicSaturation(), image.PicSplitlight(), image.PicInvert(),
                          image.PicColorNoise(), image.PicMonoNoise(), image.PicPosterize(), image.PicSolorize(),
                          image.PicEmboss(), image.PicMosaic(), image.PicSplitBlur(), image.PicGaussianBlur(),
                          image.PicAntiAlias(), image.PicTrace(), image.PicTile()};
    for (int v : values)
        QCOMPARE(v, 0);
    QVERIFY(!image.NoiseLayer());
    QVERIFY(!image.EffectLayer());
    QVERIFY(displayed(image) == picture);
}

void TestToneChain::centerAndStretchPainting()
{
    TOrImage image;
    image.resize(283, 145);
    const Bitmap picture = randomBitmap(400, 300, 8);
    image.SetPictureOriginal(pictureOf(picture));
    QCOMPARE(image.DestRect(), QRect(0, 0, 400, 300));
    image.SetCenter(true);
    // Half the spare room, cut towards zero: (283 - 400) / 2 is -58.5 and gives -58, and (145 -
    // 300) / 2 is -77.5 and gives -77.
    QCOMPARE(image.DestRect(), QRect(-58, -77, 400, 300));

    QImage shot(283, 145, QImage::Format_RGB32);
    shot.fill(Qt::black);
    image.render(&shot);
    for (QPoint p : {QPoint(0, 0), QPoint(282, 144), QPoint(100, 50)}) {
        // With the picture moved by (-58, -77), control point (0, 0) shows picture pixel (58, 77).
        const Rgb expected = pixelOf(picture, p.x() + 58, p.y() + 77);
        const QColor got = shot.pixelColor(p);
        QCOMPARE((Rgb{got.red(), got.green(), got.blue()}), expected);
    }

    image.SetStretch(true);
    // Stretch takes over from centring, which is still switched on.
    QCOMPARE(image.DestRect(), image.rect());

    // Transparent: the bottom-left pixel's colour is left out wherever it appears.
    TOrImage see;
    see.resize(4, 2);
    Bitmap keyed = filled(4, 2, {0, 0, 255});
    // The bottom-left pixel sets the transparent colour. The second red pixel, at (2, 0), shows
    // that the colour counts and not the place.
    setPixel(keyed, 0, 1, {255, 0, 0});
    setPixel(keyed, 2, 0, {255, 0, 0});
    see.SetPictureOriginal(pictureOf(keyed));
    see.SetTransparent(true);
    QImage through(4, 2, QImage::Format_RGB32);
    through.fill(Qt::green);
    // Leaves out the window background, which would otherwise be painted over the green that has
    // to show through.
    see.render(&through, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(through.pixelColor(0, 1), QColor(Qt::green));
    QCOMPARE(through.pixelColor(2, 0), QColor(Qt::green));
    QCOMPARE(through.pixelColor(1, 0), QColor(0, 0, 255));
    TOrImage small;
    small.resize(283, 145);
    small.SetStretch(true);
    Bitmap four = filled(2, 2, {10, 20, 30});
    setPixel(four, 1, 1, {200, 100, 50});
    small.SetPictureOriginal(pictureOf(four));
    QImage stretched(283, 145, QImage::Format_RGB32);
    small.render(&stretched);
    // The first and last pixels of the control must show the opposite corners of the 2 x 2
    // picture, so the stretch has to reach right to the edges.
    QCOMPARE(stretched.pixelColor(0, 0), QColor(10, 20, 30));
    QCOMPARE(stretched.pixelColor(282, 144), QColor(200, 100, 50));
}

void TestToneChain::autoSizeMouseAndProgress()
{
    TOrImage image;
    QCOMPARE(image.size(), QSize(105, 105));
    image.SetAutoSize(true);
    image.SetPictureOriginal(pictureOf(filled(40, 30, {1, 2, 3})));
    QCOMPARE(image.size(), QSize(40, 30));
    int w = 0, h = 0;
    image.SetAlign(TAlign::alTop);
    QVERIFY(image.CanAutoSize(w, h));
    QCOMPARE(w, 0);
    // Aligned to the top, the control takes only its height from the picture. The width is left as
    // passed in, here 0.
    QCOMPARE(h, 30);
    QVERIFY(!image.GetPalette());

    QObject* entered = nullptr;
    QObject* left = nullptr;
    image.OnMouseEnter = [&](QObject* sender) { entered = sender; };
    image.OnMouseExit = [&](QObject* sender) { left = sender; };
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers the event before it returns, so the result can be checked at once.
    QCoreApplication::sendEvent(&image, &enter);
    QCOMPARE(entered, &image);
    QVERIFY(!left);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&image, &leave);
    QCOMPARE(left, &image);
    int clicks = 0, doubleClicks = 0;
    QPoint down;
    image.OnClick = [&] { ++clicks; };
    image.OnDblClick = [&] { ++doubleClicks; };
    image.OnMouseDown = [&](Qt::MouseButton, int x, int y) { down = QPoint(x, y); };
    QTest::mouseClick(&image, Qt::LeftButton, {}, QPoint(7, 9));
    QTest::mouseDClick(&image, Qt::LeftButton, {}, QPoint(7, 9));
    QCOMPARE(down, QPoint(7, 9));
    // A double click is made up of several presses and releases, so the number of single clicks is
    // not fixed here.
    QVERIFY(clicks >= 1);
    QCOMPARE(doubleClicks, 1);

    int calls = 0;
    image.OnProgress = [&](QObject* sender, TProgressStage stage, int percent, bool redraw, const QRect& r,
                           const QString& text) {
        // Counts the calls because the checks in this handler would pass unnoticed if it never
        // ran.
        ++calls;
        QCOMPARE(sender, &image);
        QCOMPARE(stage, TProgressStage::psRunning);
        QCOMPARE(percent, 40);
        QVERIFY(redraw);
        QCOMPARE(r, QRect(1, 2, 3, 4));
        QCOMPARE(text, QStringLiteral("Reading"));
    };
    image.SetIncrementalDisplay(true);
    image.Progress(&image, TProgressStage::psRunning, 40, true, QRect(1, 2, 3, 4), QStringLiteral("Reading"));
    QCOMPARE(calls, 1);
}

// Supplies main with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestToneChain)
#include "tst_tonechain.moc"
