// The picture control TOrImage: an original picture and the copy shown through the effect chain.
#pragma once
#include "platform/controls/MouseEvents.h"
#include "effects/EffectChain.h"
#include "effects/GeometricFilters.h"
#include "platform/graphics/Picture.h"

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// Declares a widget that owns two pictures, the original and the copy it paints, together with the
// effect settings that lead from one to the other. Callers load through the original and change
// effects through the setters; either way the displayed copy is recomputed from the original, so
// effects can be changed or removed without loss. Two cached layers, noise and geometric, save
// repeating that work when only a tone value changes. Painting reads just the displayed picture
// and the layout flags.
class QPaintEvent;

// Puts the unit's variables (the noise generator's state) back at their start values.
void resetPictureControl();

// Used here only by CanAutoSize, to decide which sides may follow the picture.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TProgressStage { psStarting, psRunning, psEnding };

using TNotifyEvent = std::function<void(QObject* sender)>;
using TProgressEvent = std::function<void(QObject* sender, TProgressStage stage, int percentDone,
                                          bool redrawNow, const QRect& rect, const QString& msg)>;

// A picture control that shows its picture through a chain of tone effects, with one
// geometric effect at most as the chain's input.
class TOrImage : public QWidget, public plat::MouseEvents {
    Q_OBJECT
public:
    explicit TOrImage(QWidget* owner = nullptr); // Create
    ~TOrImage() override;                        // Destroy

    // The picture may be changed through this reference as well; its onChange handler then brings
    // the displayed copy up to date.
    plat::Picture& PictureOriginal() { return *FPictureOriginal; }
    void SetPictureOriginal(const plat::Picture& value);
    // Holds the chain's output, so pixels written here are lost the next time an effect is
    // applied.
    plat::Picture& PictureDisplayed() { return *FPictureDisplayed; }

    // The getters return the value as stored after limiting, which can differ from the one passed
    // to the setter.
    int PicBrightness() const { return FPicBrightness; }
    int PicContrast() const { return FPicContrast; }
    bool PicGrayScale() const { return FPicGrayScale; }
    int PicLightness() const { return FPicLightness; }
    int PicDarkness() const { return FPicDarkness; }
    int PicSaturation() const { return FPicSaturation; }
    int PicSplitlight() const { return FPicSplitlight; }
    bool PicInvert() const { return FPicInvert; }
    int PicColorNoise() const { return FPicColorNoise; }
    int PicMonoNoise() const { return FPicMonoNoise; }
    int PicPosterize() const { return FPicPosterize; }
    int PicSolorize() const { return FPicSolorize; }
    bool PicEmboss() const { return FPicEmboss; }
    int PicMosaic() const { return FPicMosaic; }
    int PicSplitBlur() const { return FPicSplitBlur; }
    int PicGaussianBlur() const { return FPicGaussianBlur; }
    int PicAntiAlias() const { return FPicAntiAlias; }
    int PicTrace() const { return FPicTrace; }
    // Can change when a picture is loaded, because the value is fitted to the picture's size.
    int PicTile() const { return FPicTile; }

    // Each tone setter reruns the whole chain and repaints at once when a picture is loaded, so
    // setting several values costs one run apiece.
    void SetPicBrightness(int value);
    void SetPicContrast(int value);
    void SetPicGrayScale(bool value);
    void SetPicLightness(int value);
    void SetPicDarkness(int value);
    void SetPicSaturation(int value);
    void SetPicSplitlight(int value);
    void SetPicInvert(bool value);
    // Colour and mono noise share one layer, so setting either one clears the other. Passing the
    // same value again refills the layer.
    void SetPicColorNoise(int value);
    void SetPicMonoNoise(int value);
    void SetPicPosterize(int value);
    void SetPicSolorize(int value);
    // From here to SetPicTile the effects exclude each other. Even a call that passes false or 0
    // switches the others off: SetPicMosaic(0) also ends an emboss.
    void SetPicEmboss(bool value);
    void SetPicMosaic(int value);
    void SetPicSplitBlur(int value);
    void SetPicGaussianBlur(int value);
    void SetPicAntiAlias(int value);
    void SetPicTrace(int value);
    void SetPicTile(int value);

    // Every effect off, no layer, the displayed picture a copy of the original.
    void ResetEffects();

    bool Stretch() const { return FStretch; }
    void SetStretch(bool value);
    bool Center() const { return FCenter; }
    void SetCenter(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool IncrementalDisplay() const { return FIncrementalDisplay; }
    void SetIncrementalDisplay(bool value) { FIncrementalDisplay = value; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    TAlign Align() const { return FAlign; }
    // Only stores the value; neither the size nor the position changes until something else asks
    // for it.
    void SetAlign(TAlign value) { FAlign = value; }

    // Answers yes and proposes the displayed picture's width and/or height by Align.
    bool CanAutoSize(int& newWidth, int& newHeight) const;
    // The palette of the displayed graphic, or none (24-bit pictures have none).
    const std::vector<plat::PaletteEntry>* GetPalette() const;
    // Progress of the displayed picture, passed on to OnProgress.
    void Progress(QObject* sender, TProgressStage stage, int percentDone, bool redrawNow,
                  const QRect& rect, const QString& msg);
    // Where the displayed picture is drawn, in the control's own coordinates; it may reach beyond
    // the control.
    QRect DestRect() const;

    // The cached layers, or none.
    const plat::Bitmap* NoiseLayer() const { return FNoiseLayer.get(); }
    const plat::Bitmap* EffectLayer() const { return FEffectLayer.get(); }

    // An event left empty is skipped.
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;
    TProgressEvent OnProgress;
    // Click, mouse down, move and up come from plat::MouseEvents.
    std::function<void()> OnDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void OriginalChanged();
    void PictureChanged();
    // May re-enter itself through the noise and geometric setters while a layer is missing.
    void ApplyEffects();
    bool DoPaletteChange();
    void Paint();
    void CMMouseEnter();
    void CMMouseLeave();

    // The result belongs to the original picture and is gone once that picture gets another
    // graphic.
    plat::Bitmap* BaseBitmap() const;
    ToneEffects Tone() const;
    void FillOrFreeNoiseLayer(int n, bool mono);
    void ZeroGeometricExcept(const void* keep);
    void RebuildEffectLayer(bool active, const std::function<void(plat::Bitmap&)>& filter);
    void FreeLayers();

    std::unique_ptr<plat::Picture> FPictureOriginal;
    // Null while no noise is on; otherwise it has the original's size in 24 bits.
    std::unique_ptr<plat::Bitmap> FNoiseLayer;
    // The original after the active geometric effect, before noise and tone; null when there is
    // none.
    std::unique_ptr<plat::Bitmap> FEffectLayer;
    // True while OriginalChanged replaces the original with its converted copy, so that the
    // notices this causes are ignored.
    bool FConverting = false;
    int FPicBrightness = 0;
    int FPicContrast = 0;
    bool FPicGrayScale = false;
    int FPicLightness = 0;
    int FPicDarkness = 0;
    int FPicSaturation = 0;
    int FPicSplitlight = 0;
    bool FPicInvert = false;
    int FPicColorNoise = 0;
    int FPicMonoNoise = 0;
    int FPicPosterize = 0;
    int FPicSolorize = 0;
    bool FPicEmboss = false;
    // At most one of these and FPicEmboss is on once a setter has finished.
    int FPicMosaic = 0;
    int FPicSplitBlur = 0;
    int FPicGaussianBlur = 0;
    int FPicAntiAlias = 0;
    int FPicTrace = 0;
    int FPicTile = 0;
    std::unique_ptr<plat::Picture> FPictureDisplayed;
    bool FStretch = false;
    bool FCenter = false;
    bool FIncrementalDisplay = false;
    bool FTransparent = false;
    // True during Paint; PictureChanged then leaves out its update request.
    bool FDrawing = false;
    bool FAutoSize = false;
    TAlign FAlign = TAlign::alNone;
};
