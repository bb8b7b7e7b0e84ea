// The vector loop of the tone chain against the plain loop: every colour where a step
// works on whole pixels, every channel value where it works per channel, and random
// effect sets both with the vector loop and without it.
#include "PixelHelpers.h"
#include "Reference.h"
#include "effects/ParallelRows.h"

#include <QtTest>

#include <random>

using plat::Bitmap;
using plat::PixelFormat;

namespace {

// 4096 x 4096 pixels: every 24-bit colour once.
const Bitmap& everyColour()
{
    // Built on the first call and then shared, since the pixels take 4096 * 4096 * 3 bytes, or 48
    // MiB. Callers get a const reference and so cannot change it for one another.
    static const Bitmap b = [] {
        Bitmap p(4096, 4096, PixelFormat::pf24bit);
        for (int y = 0; y < 4096; ++y) {
            uint8_t* row = p.scanLine(y);
            for (int x = 0; x < 4096; ++x) {
                // The index runs from 0 to 2^24 - 1 and its three bytes become the channels. Index
                // 66051, for example, is 1 * 65536 + 2 * 256 + 3 and is stored as the bytes 3, 2,
                // 1.
                const int i = y * 4096 + x;
                row[3 * x] = uint8_t(i);
                row[3 * x + 1] = uint8_t(i >> 8);
                row[3 * x + 2] = uint8_t(i >> 16);
            }
        }
        return p;
    }();
    return b;
}

// Every value in each channel, in a row whose width is no whole number of blocks.
const Bitmap& everyChannelValue()
{
    static const Bitmap b = [] {
        Bitmap p(263, 3, PixelFormat::pf24bit);
        // The first 256 columns already hold each value once per channel; multiplying by 7 keeps
        // this true because 7 is odd. Adding 256 before the remainder keeps green from going
        // negative in the last columns, where x exceeds 255.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 263; ++x)
                setPixel(p, x, y, {(x + 85 * y) % 256, (255 - x + 256) % 256, (7 * x + y) % 256});
        return p;
    }();
    return b;
}

QString describe(const ToneEffects& e)
{
    // Qt reads %10 as one two-digit marker, so it does not clash with %1. The order of the
    // arguments must follow the order of the names in the text.
    return QStringLiteral("posterize %1 solorize %2 contrast %3 lightness %4 darkness %5 brightness %6 "
                          "split light %7 gray %8 saturation %9 invert %10")
        .arg(e.Posterize).arg(e.Solorize).arg(e.Contrast).arg(e.Lightness).arg(e.Darkness).arg(e.Brightness)
        .arg(e.Splitlight).arg(e.GrayScale).arg(e.Saturation).arg(e.Invert);
}

// Returns an empty string when both loops agree. Otherwise the effect set is put before the first
// differing pixel, so a failure in a long series can be repeated.
QString differenceFromPlainLoop(const Bitmap& input, const Bitmap* noise, const ToneEffects& e)
{
    Bitmap out;
    ApplyToneChain(input, noise, out, e);
    const QString diff = firstDifference(out, ref::ToneChain(input, noise, e));
    return diff.isEmpty() ? diff : describe(e) + QStringLiteral(": ") + diff;
}

} // namespace

class TestToneVectors : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs cleanup after each test function, even a failed one. The random test switches
    // the vector loop off, and this turns it on again for whatever runs next.
    void cleanup() { toneChainUsesVectors() = true; }

    void saturationOverEveryColour();
    void grayScaleAndSolorizeOverEveryColour();
    void saturationOverEveryFactorRemainder();
    void toneTermsOverEveryChannelValue();
    void randomEffectSetsWithAndWithoutVectors();
};

void TestToneVectors::saturationOverEveryColour()
{
    struct Case {
        int saturation, brightness;
        bool invert;
    };
    // The values sit around the turning points. At -255 the factor saturation + 255 is 0 and only
    // the average remains, -1 and 1 lie on both sides of no change, and 254 to 256 surround twice
    // the normal distance. The largest ones drive most channels into clamping.
    const Case cases[] = {{-255, 0, false}, {-254, 0, false}, {-1, 0, true}, {1, 0, false}, {80, 30, false},
                          {100, 0, true},   {254, 0, false},  {255, 0, false}, {256, -20, false}, {2000, 0, false},
                          {32000, 0, false}, {32129, 0, true}};
    for (const Case& c : cases) {
        ToneEffects e;
        e.Saturation = c.saturation;
        e.Brightness = c.brightness;
        e.Invert = c.invert;
        const QString diff = differenceFromPlainLoop(everyColour(), nullptr, e);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

void TestToneVectors::grayScaleAndSolorizeOverEveryColour()
{
    struct Case {
        bool gray;
        int solorize, saturation, contrast;
        bool invert;
    };
    // Gray and solorize both need all three channels of a pixel at once, so single channel values
    // would not cover them. The mixed rows check that the per-channel steps and saturation receive
    // their results correctly.
    const Case cases[] = {{true, 0, 0, 0, false}, {true, 0, 0, 0, true},     {true, 128, 0, 40, false},
                          {false, 1, 0, 0, false}, {false, 255, 0, 0, true}, {false, 100, 60, 0, false}};
    for (const Case& c : cases) {
        ToneEffects e;
        e.GrayScale = c.gray;
        e.Solorize = c.solorize;
        e.Saturation = c.saturation;
        e.Contrast = c.contrast;
        e.Invert = c.invert;
        const QString diff = differenceFromPlainLoop(everyColour(), nullptr, e);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

void TestToneVectors::saturationOverEveryFactorRemainder()
{
    // Every remainder of the factor by 255 with the quotients 0 to 3, over pixels whose
    // channels lie on both sides of their average by every amount up to 255.
    Bitmap picture(256, 256, PixelFormat::pf24bit);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            setPixel(picture, x, y, {x, y, (x * y) % 256});
    // The factor is s + 255, so it runs from 0 to 1020 and meets each remainder at least four
    // times.
    for (int s = -255; s <= 765; ++s) {
        ToneEffects e;
        e.Saturation = s;
        const QString diff = differenceFromPlainLoop(picture, nullptr, e);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

void TestToneVectors::toneTermsOverEveryChannelValue()
{
    // Every remainder by 255 for each term, and values at the edge of what 16-bit sums hold.
    std::vector<ToneEffects> sets;
    // Up to 255 * 4 + 254 = 1274 in both directions. Splitting the value into quotient and
    // remainder makes sure that a division by 255 done in two parts is tested with each remainder.
    for (int f = 0; f < 255; ++f)
        for (int sign : {1, -1})
            for (int quotient : {0, 1, 4}) {
                const int v = sign * (255 * quotient + f);
                ToneEffects e;
                e.Contrast = v;
                sets.push_back(e);
                e = ToneEffects();
                e.Lightness = v;
                // Stays between -3 and 3, so a small sum is added after the lightness term without
                // hiding an error of one in it.
                e.Brightness = f % 7 - 3;
                sets.push_back(e);
                e = ToneEffects();
                e.Darkness = v;
                e.Invert = f % 2;
                sets.push_back(e);
            }
    // 32512 + 255 is 32767, the largest signed 16-bit number, so 32513 is the first value whose
    // sum with a full channel no longer fits. The results must match the plain loop on both sides
    // of that edge.
    for (int v : {32000, 32511, 32512, 32513, 40000, -32512, -32513, 65000, 65275, 65276, 1 << 30}) {
        ToneEffects e;
        e.Lightness = v;
        sets.push_back(e);
        e = ToneEffects();
        e.Darkness = v;
        sets.push_back(e);
        e = ToneEffects();
        e.Contrast = v;
        e.GrayScale = true;
        sets.push_back(e);
        e = ToneEffects();
        e.Brightness = v;
        e.Saturation = 50;
        sets.push_back(e);
        e = ToneEffects();
        e.Saturation = v;
        sets.push_back(e);
    }
    for (const ToneEffects& e : sets) {
        const QString diff = differenceFromPlainLoop(everyChannelValue(), nullptr, e);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

void TestToneVectors::randomEffectSetsWithAndWithoutVectors()
{
    const int64_t savedMin = parallelMinPixels();
    // The same kind of sets runs with the vector loop allowed and then with it switched off, so
    // both ways through the chain are held to the one reference.
    for (bool vectors : {true, false}) {
        toneChainUsesVectors() = vectors;
        // Fixed seeds make each pass repeatable, and two different ones keep the second pass from
        // repeating the first pass's sets.
        std::mt19937 random(vectors ? 11 : 12);
        auto pick = [&](int lo, int hi) { return lo + int(random() % unsigned(hi - lo + 1)); };
        for (int round = 0; round < 600; ++round) {
            ToneEffects e;
            const bool wide = round % 4 == 3; // values beyond the dialog's range
            auto maybe = [&](int lo, int hi) { return random() % 2 == 0 ? pick(lo, hi) : 0; };
            // Most sets without the effects that need tables, so that the vector loop runs.
            const bool tables = random() % 4 == 0;
            if (tables && random() % 2)
                e.Posterize = maybe(1, wide ? 600 : 255);
            else
                e.Solorize = maybe(1, 255);
            e.Contrast = maybe(-255, wide ? 20000 : 255);
            e.Lightness = maybe(wide ? -20000 : -255, 255);
            e.Darkness = maybe(wide ? -20000 : -255, 255);
            e.Brightness = maybe(-255, 255);
            e.Splitlight = tables ? maybe(1, 10) : 0;
            e.GrayScale = random() % 4 == 0;
            e.Saturation = maybe(-255, wide ? 40000 : 255);
            e.Invert = random() % 2 == 0;
            // Widths from 1 to 100 include rows shorter than a block and rows that leave a
            // remainder after the last whole block.
            const int w = pick(1, 100), h = pick(1, 12);
            const Bitmap input = randomBitmap(w, h, uint32_t(round));
            Bitmap noise;
            const bool withNoise = tables && random() % 2;
            if (withNoise) {
                noise = Bitmap(w, h, PixelFormat::pf24bit);
                FillNoiseLayer(noise, pick(1, 700), random() % 2);
            }
            // Odd rounds lower the threshold to 0, so even these small pictures reach it; even
            // rounds keep the normal value.
            parallelMinPixels() = round % 2 ? 0 : savedMin;
            const QString diff = differenceFromPlainLoop(input, withNoise ? &noise : nullptr, e);
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("vectors %1 round %2: %3").arg(vectors).arg(round).arg(diff)));
        }
    }
    // The threshold is shared and cleanup does not reset it, so the test puts it back itself.
    parallelMinPixels() = savedMin;
}

QTEST_MAIN(TestToneVectors)
#include "tst_tonevectors.moc"
