// The picture control: loading, the effect properties and recomputing the displayed copy.
#include "effects/PictureControl.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Application.h"

#include <QEnterEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

using plat::Bitmap;
using plat::PixelFormat;

// Keeps a 24-bit original and recomputes the shown copy from it whenever the picture or an effect
// changes. A new original arrives through its onChange handler, which converts it, drops the
// cached layers and runs ApplyEffects. A setter stores its value, refreshes its layer if it uses
// one and also ends in ApplyEffects. That method calls the noise and geometric setters again when
// their layer is missing, so the calls nest until the layers exist. The tone chain reads the
// original or the effect layer and writes to the displayed bitmap, so repeated changes do not pile
// up.
void resetPictureControl() { resetNoiseRandom(); }

namespace {

// A graphic of another kind as a 24-bit bitmap: drawn at (0, 0) onto white.
Bitmap DrawnOnWhite(const plat::Graphic& graphic)
{
    const int width = graphic.width(), height = graphic.height();
    if (auto* jpeg = dynamic_cast<const plat::JpegImage*>(&graphic)) {
        const Bitmap& decoded = jpeg->bitmap();
        // The decoded pixels are used directly only if they have the size the graphic reports;
        // otherwise the picture is painted at that size below.
        if (decoded.width() == width && decoded.height() == height)
            return decoded.toBitmap24();
    }
    // A size without pixels skips the painting, and negative sides become 0: -1 x 40 gives a 0 x
    // 40 bitmap.
    if (width <= 0 || height <= 0)
        return Bitmap(std::max(width, 0), std::max(height, 0));
    QImage canvas(width, height, QImage::Format_RGB888);
    canvas.fill(Qt::white);
    {
        // The inner block ends the painter before the canvas is read for the result.
        QPainter painter(&canvas);
        graphic.draw(painter, QRect(0, 0, width, height));
    }
    return Bitmap::fromImage(canvas);
}

} // namespace

TOrImage::TOrImage(QWidget* owner)
    : QWidget(owner),
      FPictureOriginal(std::make_unique<plat::Picture>()),
      FPictureDisplayed(std::make_unique<plat::Picture>())
{
    // The handlers capture this, and both pictures must exist before they are attached.
    FPictureOriginal->onChange = [this] { OriginalChanged(); };
    FPictureDisplayed->onChange = [this] { PictureChanged(); };
    resize(105, 105);
}

TOrImage::~TOrImage()
{
    // Detaching the handlers first keeps a late change notice from reaching a control whose
    // members are already being destroyed.
    FPictureOriginal->onChange = nullptr;
    FPictureDisplayed->onChange = nullptr;
}

void TOrImage::SetPictureOriginal(const plat::Picture& value) { FPictureOriginal->assign(value.graphic()); }

// Gives null both when no picture is loaded and when the original is not a bitmap, so callers must
// test the result.
Bitmap* TOrImage::BaseBitmap() const { return dynamic_cast<Bitmap*>(FPictureOriginal->graphic()); }

// Gathers the stored tone values for one run of the chain. Noise and the geometric effects are
// absent because they reach the chain as layers instead.
ToneEffects TOrImage::Tone() const
{
    ToneEffects e;
    e.Posterize = FPicPosterize;
    e.Solorize = FPicSolorize;
    e.Contrast = FPicContrast;
    e.Lightness = FPicLightness;
    e.Darkness = FPicDarkness;
    e.Brightness = FPicBrightness;
    e.Splitlight = FPicSplitlight;
    e.GrayScale = FPicGrayScale;
    e.Saturation = FPicSaturation;
    e.Invert = FPicInvert;
    return e;
}

// ApplyEffects rebuilds only layers that are missing, so this has to run before it when the
// original's pixels change; otherwise the old picture's layers would be used again.
void TOrImage::FreeLayers()
{
    FNoiseLayer.reset();
    FEffectLayer.reset();
}

// ---- change notifications ----

void TOrImage::OriginalChanged()
{
    // The conversion below changes the original itself. Without this test, clearing it there would
    // come back here and clear the displayed picture too.
    if (FConverting)
        return;
    plat::Graphic* graphic = FPictureOriginal->graphic();
    if (!graphic) {
        FPictureDisplayed->clear();
        return;
    }
    if (auto* bitmap = dynamic_cast<Bitmap*>(graphic)) {
        // The original itself is converted in place, so its former pixel format is not kept.
        bitmap->setPixelFormat(PixelFormat::pf24bit);
        // A displayed bitmap takes the copy into its own rows: no new picture-sized block
        // to allocate and fault in for every picture.
        if (auto* shown = dynamic_cast<Bitmap*>(FPictureDisplayed->graphic())) {
            *shown = *bitmap;
            // The assignment above writes straight into the bitmap behind the picture's back, so
            // the change has to be announced by hand for PictureChanged to run.
            FPictureDisplayed->changed();
        } else {
            FPictureDisplayed->assign(bitmap);
        }
        FreeLayers();
        ApplyEffects();
        return;
    }
    FConverting = true;
    try {
        // The converted picture becomes the displayed one and the original its copy: two
        // pictures' worth of pixels, besides what the graphic held.
        auto converted = std::make_unique<Bitmap>(DrawnOnWhite(*graphic));
        // The source graphic is released here, after its pixels have been drawn; the pointer taken
        // at the top must not be used from this point on.
        FPictureOriginal->clear();
        FPictureDisplayed->setGraphic(std::move(converted));
        FPictureOriginal->assign(FPictureDisplayed->graphic());
    } catch (...) {
        // If the flag stayed set after a failure, later changes of the original would be ignored.
        FConverting = false;
        throw;
    }
    FConverting = false;
    FreeLayers();
    ApplyEffects();
}

// Adjusts the control to the displayed picture: its size under AutoSize, whether Qt may skip the
// background, and a request to repaint.
void TOrImage::PictureChanged()
{
    plat::Graphic* graphic = FPictureDisplayed->graphic();
    if (FAutoSize && FPictureDisplayed->width() > 0 && FPictureDisplayed->height() > 0)
        setGeometry(x(), y(), FPictureDisplayed->width(), FPictureDisplayed->height());
    if (graphic) {
        // The control's Transparent is used by Paint for bitmaps, the only graphics shown.
        const bool transparentGraphic = FTransparent && dynamic_cast<Bitmap*>(graphic);
        // Qt may skip erasing the background only if painting covers the whole control. That holds
        // for a stretched picture or one at least as large as the control, but not when
        // transparent pixels are left out.
        const bool opaque = !transparentGraphic
                            && (FStretch || (graphic->width() >= width() && graphic->height() >= height()));
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
        if (DoPaletteChange() && FDrawing)
            repaint();
    } else {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    // A change that arrives during painting requests no further paint, which would otherwise keep
    // repeating itself.
    if (!FDrawing)
        update();
}

// ---- the chain ----

void TOrImage::ApplyEffects()
{
    // Without a picture the setters still store their values; they take effect once a picture is
    // loaded and this method gets past the test.
    if (!BaseBitmap() || !dynamic_cast<Bitmap*>(FPictureDisplayed->graphic()))
        return;
    // The setter fills the layer and calls this method again. The inner call finds the layer and
    // goes on, so the nesting ends, and the outer call then runs the chain once more with the same
    // input.
    if (FPicColorNoise > 0 && !FNoiseLayer)
        SetPicColorNoise(FPicColorNoise);
    if (FPicMonoNoise > 0 && !FNoiseLayer)
        SetPicMonoNoise(FPicMonoNoise);

    // At most one of these effects is on, because each setter zeroes the others. Calling the
    // setter again also fits mosaic and tile values to the new picture's size.
    bool geometric = true;
    if (FPicEmboss) {
        if (!FEffectLayer)
            SetPicEmboss(FPicEmboss);
    } else if (FPicMosaic > 0) {
        if (!FEffectLayer)
            SetPicMosaic(FPicMosaic);
    } else if (FPicSplitBlur > 0) {
        if (!FEffectLayer)
            SetPicSplitBlur(FPicSplitBlur);
    } else if (FPicGaussianBlur > 0) {
        if (!FEffectLayer)
            SetPicGaussianBlur(FPicGaussianBlur);
    } else if (FPicAntiAlias > 0) {
        if (!FEffectLayer)
            SetPicAntiAlias(FPicAntiAlias);
    } else if (FPicTrace > 0) {
        if (!FEffectLayer)
            SetPicTrace(FPicTrace);
    } else if (FPicTile > 0) {
        if (!FEffectLayer)
            SetPicTile(FPicTile);
    } else {
        geometric = false;
    }
    // A setter called above may have reduced its value to 0 and freed the layer, as a tile effect
    // does on a tiny picture; the original is the input then.
    const Bitmap* input = geometric && FEffectLayer ? FEffectLayer.get() : BaseBitmap();
    auto* displayed = dynamic_cast<Bitmap*>(FPictureDisplayed->graphic());
    if (!input || !displayed)
        return;
    ApplyToneChain(*input, FNoiseLayer.get(), *displayed, Tone());
    repaint();
}

void TOrImage::ResetEffects()
{
    // The fields are cleared directly, since going through the setters would run the chain and
    // repaint for each of them.
    FPicBrightness = FPicContrast = FPicLightness = FPicDarkness = FPicSaturation = 0;
    FPicSplitlight = FPicColorNoise = FPicMonoNoise = FPicPosterize = FPicSolorize = 0;
    FPicGrayScale = FPicInvert = FPicEmboss = false;
    FPicMosaic = FPicSplitBlur = FPicGaussianBlur = FPicAntiAlias = FPicTrace = FPicTile = 0;
    FreeLayers();
    FPictureDisplayed->assign(FPictureOriginal->graphic());
}

// ---- tone setters ----

void TOrImage::SetPicBrightness(int value)
{
    FPicBrightness = std::clamp(value, -255, 255);
    ApplyEffects();
}

void TOrImage::SetPicContrast(int value)
{
    // Only the lower end is limited: -300 becomes -255, while 300 stays 300.
    FPicContrast = value < -255 ? -255 : value;
    ApplyEffects();
}

void TOrImage::SetPicGrayScale(bool value)
{
    FPicGrayScale = value;
    ApplyEffects();
}

void TOrImage::SetPicLightness(int value)
{
    // Only the upper end is limited: 300 becomes 255, while -40 stays -40. Darkness follows the
    // same rule.
    FPicLightness = value > 255 ? 255 : value;
    ApplyEffects();
}

void TOrImage::SetPicDarkness(int value)
{
    FPicDarkness = value > 255 ? 255 : value;
    ApplyEffects();
}

void TOrImage::SetPicSaturation(int value)
{
    FPicSaturation = value < -255 ? -255 : value;
    ApplyEffects();
}

void TOrImage::SetPicSplitlight(int value)
{
    FPicSplitlight = std::clamp(value, 0, 10);
    ApplyEffects();
}

void TOrImage::SetPicInvert(bool value)
{
    FPicInvert = value;
    ApplyEffects();
}

// Makes the noise layer match the original's size and fills it anew on each call with a positive
// n, reusing the bitmap if there is one. With n at 0 or no picture the layer is freed, but the
// stored noise value remains for the next picture.
void TOrImage::FillOrFreeNoiseLayer(int n, bool mono)
{
    plat::Graphic* graphic = FPictureOriginal->graphic();
    if (n > 0 && graphic) {
        if (!FNoiseLayer)
            FNoiseLayer = std::make_unique<Bitmap>();
        FNoiseLayer->setPixelFormat(PixelFormat::pf24bit);
        FNoiseLayer->setSize(graphic->width(), graphic->height());
        FillNoiseLayer(*FNoiseLayer, n, mono);
    } else {
        FNoiseLayer.reset();
    }
    ApplyEffects();
}

void TOrImage::SetPicColorNoise(int value)
{
    FPicColorNoise = std::max(value, 0);
    // The other kind must be zeroed before the layer is handled. With mono noise at 20, setting
    // colour noise to 0 frees the layer, and ApplyEffects would otherwise see the 20 and build
    // mono noise again.
    FPicMonoNoise = 0;
    FillOrFreeNoiseLayer(FPicColorNoise, false);
}

void TOrImage::SetPicMonoNoise(int value)
{
    FPicMonoNoise = std::max(value, 0);
    FPicColorNoise = 0;
    FillOrFreeNoiseLayer(FPicMonoNoise, true);
}

void TOrImage::SetPicPosterize(int value)
{
    FPicPosterize = std::max(value, 0);
    // Posterize and solorize exclude each other: setting either one, even to 0, switches the other
    // off.
    FPicSolorize = 0;
    ApplyEffects();
}

void TOrImage::SetPicSolorize(int value)
{
    FPicSolorize = std::clamp(value, 0, 255);
    FPicPosterize = 0;
    ApplyEffects();
}

// ---- geometric setters ----

void TOrImage::ZeroGeometricExcept(const void* keep)
{
    if (keep != &FPicEmboss)
        FPicEmboss = false;
    for (int* value : {&FPicMosaic, &FPicSplitBlur, &FPicGaussianBlur, &FPicAntiAlias, &FPicTrace, &FPicTile})
        if (value != keep)
            *value = 0;
}

// Starts from a fresh copy of the original each time, so a filter works on unfiltered pixels and
// not on the result of the previous one. The filter runs before this method returns and only when
// a base bitmap exists.
void TOrImage::RebuildEffectLayer(bool active, const std::function<void(Bitmap&)>& filter)
{
    Bitmap* base = BaseBitmap();
    if (active && base) {
        if (!FEffectLayer)
            FEffectLayer = std::make_unique<Bitmap>();
        *FEffectLayer = *base;
        filter(*FEffectLayer);
    } else {
        FEffectLayer.reset();
    }
    ApplyEffects();
}

void TOrImage::SetPicEmboss(bool value)
{
    FPicEmboss = value;
    ZeroGeometricExcept(&FPicEmboss);
    RebuildEffectLayer(FPicEmboss, [](Bitmap& layer) { EmbossBitmap(layer); });
}

void TOrImage::SetPicMosaic(int value)
{
    // The block size is held to the picture's longer side: 500 on a 100 x 80 picture is stored as
    // 100. Without a picture the value is kept and limited when one is loaded.
    if (value < 0)
        value = 0;
    else if (Bitmap* base = BaseBitmap())
        value = IntMin(value, IntMax(base->width(), base->height()));
    FPicMosaic = value;
    ZeroGeometricExcept(&FPicMosaic);
    const int n = FPicMosaic;
    RebuildEffectLayer(n > 0, [n](Bitmap& layer) { PixelateBitmap(layer, n); });
}

void TOrImage::SetPicSplitBlur(int value)
{
    FPicSplitBlur = std::clamp(value, 0, 255);
    ZeroGeometricExcept(&FPicSplitBlur);
    const int d = FPicSplitBlur;
    RebuildEffectLayer(d > 0, [d](Bitmap& layer) { SplitBlurBitmap(layer, d); });
}

void TOrImage::SetPicGaussianBlur(int value)
{
    FPicGaussianBlur = std::clamp(value, 0, 50);
    ZeroGeometricExcept(&FPicGaussianBlur);
    // One pass more than the value: 1 gives two passes and the maximum of 50 gives 51.
    const int passes = FPicGaussianBlur + 1;
    RebuildEffectLayer(FPicGaussianBlur > 0, [passes](Bitmap& layer) { SplitBlurPasses(layer, 3, passes); });
}

void TOrImage::SetPicAntiAlias(int value)
{
    FPicAntiAlias = std::clamp(value, 0, 50);
    ZeroGeometricExcept(&FPicAntiAlias);
    const int passes = FPicAntiAlias;
    RebuildEffectLayer(passes > 0, [passes](Bitmap& layer) {
        AntiAliasPasses(layer, 0, 0, layer.width(), layer.height(), passes);
    });
}

void TOrImage::SetPicTrace(int value)
{
    FPicTrace = std::clamp(value, 0, 10);
    ZeroGeometricExcept(&FPicTrace);
    const int passes = FPicTrace;
    RebuildEffectLayer(passes > 0, [passes](Bitmap& layer) { TraceBitmap(layer, passes); });
}

void TOrImage::SetPicTile(int value)
{
    int tw = 10, th = 10;
    Bitmap* base = BaseBitmap();
    if (value <= 0) {
        FPicTile = 0;
    } else {
        FPicTile = value;
        if (base) {
            // A tile is the picture divided by the value, but at least 10 pixels each way: 4 on a
            // 300 x 200 picture gives 75 x 50.
            th = IntMax(10, base->height() / FPicTile);
            tw = IntMax(10, base->width() / FPicTile);
            // When both sides hit the minimum, the stored value is derived from the longer side:
            // 20 on a 100 x 80 picture becomes 10. A picture under 10 pixels both ways gives 0,
            // which turns the effect off.
            if (th == 10 && tw == 10)
                FPicTile = IntMax(base->height(), base->width()) / 10;
        }
    }
    ZeroGeometricExcept(&FPicTile);
    // Dereferencing base is valid here because RebuildEffectLayer skips the filter when there is
    // no bitmap.
    RebuildEffectLayer(FPicTile > 0, [tw, th, base](Bitmap& layer) {
        Bitmap tile(tw, th, PixelFormat::pf24bit);
        ResampleBitmap(*base, tile);
        TileBitmap(layer, tile);
    });
}

// ---- painting ----

void TOrImage::SetStretch(bool value)
{
    if (value == FStretch)
        return;
    FStretch = value;
    // Stretching affects whether the picture covers the control, so the opaque flag has to be
    // worked out again along with the repaint.
    PictureChanged();
}

void TOrImage::SetCenter(bool value)
{
    if (value == FCenter)
        return;
    FCenter = value;
    PictureChanged();
}

void TOrImage::SetTransparent(bool value)
{
    if (value == FTransparent)
        return;
    FTransparent = value;
    PictureChanged();
}

void TOrImage::SetAutoSize(bool value)
{
    FAutoSize = value;
    int newWidth = width(), newHeight = height();
    // Switching it on fits the control at once if a picture is shown; switching it off leaves the
    // present size.
    if (FAutoSize && !FPictureDisplayed->empty() && CanAutoSize(newWidth, newHeight))
        resize(newWidth, newHeight);
}

// Sides that Align does not release keep the values passed in. With alTop, a 300 x 50 control
// showing an 80 x 60 picture gets 300 x 60; alClient changes neither side.
bool TOrImage::CanAutoSize(int& newWidth, int& newHeight) const
{
    if (FAlign == TAlign::alNone || FAlign == TAlign::alLeft || FAlign == TAlign::alRight)
        newWidth = FPictureDisplayed->width();
    if (FAlign == TAlign::alNone || FAlign == TAlign::alTop || FAlign == TAlign::alBottom)
        newHeight = FPictureDisplayed->height();
    return true;
}

// Stretch takes precedence over Center. A 45 x 25 picture centred in a 105 x 105 control starts at
// (30, 40); a larger one gets a negative start and is cut off on both sides.
QRect TOrImage::DestRect() const
{
    if (FStretch)
        return rect();
    const int w = FPictureDisplayed->width();
    const int h = FPictureDisplayed->height();
    if (FCenter)
        return QRect((width() - w) / 2, (height() - h) / 2, w, h);
    return QRect(0, 0, w, h);
}

void TOrImage::Paint()
{
    // The earlier value is restored, not just false, so that a nested paint does not end the outer
    // one's drawing state.
    const bool previous = FDrawing;
    FDrawing = true;
    try {
        QPainter painter(this);
        const plat::Graphic* graphic = FPictureDisplayed->graphic();
        auto* bitmap = dynamic_cast<const Bitmap*>(graphic);
        if (FTransparent && bitmap && !bitmap->empty()) {
            // Pixels of the bottom-left pixel's colour are left out.
            painter.drawImage(DestRect(), plat::transparentImage(*bitmap));
        } else if (graphic) {
            graphic->draw(painter, DestRect());
        }
    } catch (...) {
        FDrawing = previous;
        throw;
    }
    FDrawing = previous;
}

void TOrImage::paintEvent(QPaintEvent*)
{
    plat::guard([this] { Paint(); });
}

// ---- palette and progress ----

const std::vector<plat::PaletteEntry>* TOrImage::GetPalette() const
{
    auto* bitmap = dynamic_cast<const Bitmap*>(FPictureDisplayed->graphic());
    // The pointer leads into the displayed bitmap, so it must not be kept beyond that bitmap's
    // life.
    if (bitmap && !bitmap->palette().empty())
        return &bitmap->palette();
    return nullptr;
}

bool TOrImage::DoPaletteChange()
{
    // A true-colour display has no palette to realise, and the displayed 24-bit
    // picture has none: there is never a palette change to ask the form for.
    return false;
}

void TOrImage::Progress(QObject* sender, TProgressStage stage, int percentDone, bool redrawNow,
                        const QRect& rect, const QString& msg)
{
    // The redraw comes before the handler is called, so the handler runs with the control already
    // repainted.
    if (FIncrementalDisplay && redrawNow) {
        if (DoPaletteChange())
            update();
        else
            repaint();
    }
    if (OnProgress)
        OnProgress(sender, stage, percentDone, redrawNow, rect, msg);
}

// ---- mouse ----

void TOrImage::CMMouseEnter()
{
    if (OnMouseEnter)
        OnMouseEnter(this);
}

void TOrImage::CMMouseLeave()
{
    if (OnMouseExit)
        OnMouseExit(this);
}

void TOrImage::enterEvent(QEnterEvent*)
{
    plat::guard([this] { CMMouseEnter(); });
}

void TOrImage::leaveEvent(QEvent*)
{
    plat::guard([this] { CMMouseLeave(); });
}

void TOrImage::mousePressEvent(QMouseEvent* event) { mousePressed(event); }
void TOrImage::mouseMoveEvent(QMouseEvent* event) { mouseMoved(event); }
void TOrImage::mouseReleaseEvent(QMouseEvent* event) { mouseReleased(event, rect()); }

void TOrImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends this event in place of the second press, and it is not forwarded to mousePressed.
    if (event->button() == Qt::LeftButton && OnDblClick)
        plat::guard([&] { OnDblClick(); });
}
