// The effects dialog TfrmEffects: previews effects and writes them into one or every picture file.
#pragma once
#include "platform/system/Form.h"

#include <QString>

class TOrImage;

namespace plat {
class TCheckBox;
class TLabel;
class TListBox;
class TPanel;
class TRadioButton;
class TScrollBox;
class TShape;
class TSpeedButton;
class TTabControl;
class TTrackBar;
}

// The effects dialog: previews effects on the main view's picture and writes them into
// the current entry's file (with an undo record) or into every file of the collection.
class TfrmEffects : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmEffects(QWidget* parent = nullptr);

    plat::TListBox* ListEffects = nullptr;

    // Page "Brightness & Contrast"
    plat::TPanel* Panel0 = nullptr;
    plat::TLabel* Label1 = nullptr;
    plat::TLabel* lblContrast = nullptr;
    plat::TTrackBar* ContrastBar = nullptr;
    plat::TLabel* Label2 = nullptr;
    plat::TLabel* lblBright = nullptr;
    plat::TTrackBar* BrightBar = nullptr;
    plat::TShape* Shape2 = nullptr;
    plat::TShape* Shape4 = nullptr;

    // Page "Saturation"
    plat::TPanel* Panel1 = nullptr;
    plat::TLabel* Label3 = nullptr;
    plat::TLabel* lblSaturation = nullptr;
    plat::TTrackBar* SaturationBar = nullptr;
    plat::TShape* Shape3 = nullptr;

    // Page "Effects": tab "Effects" (the scroll box) and tab "Other"
    plat::TPanel* Panel2 = nullptr;
    plat::TTabControl* TabControl1 = nullptr;
    plat::TScrollBox* ScrollBox1 = nullptr;
    plat::TCheckBox* chkEmboss = nullptr;
    plat::TLabel* Label4 = nullptr;
    plat::TLabel* lblMosaic = nullptr;
    plat::TTrackBar* MosaicBar = nullptr;
    plat::TLabel* Label5 = nullptr;
    plat::TLabel* lblSplitBlur = nullptr;
    plat::TTrackBar* SplitBlurBar = nullptr;
    plat::TLabel* Label6 = nullptr;
    plat::TLabel* lblBlur = nullptr;
    plat::TTrackBar* BlurBar = nullptr;
    plat::TLabel* Label7 = nullptr;
    plat::TLabel* lblAnti = nullptr;
    plat::TTrackBar* AntiBar = nullptr;
    plat::TLabel* Label8 = nullptr;
    plat::TLabel* lblTrace = nullptr;
    plat::TTrackBar* TraceBar = nullptr;
    plat::TRadioButton* rPosterize = nullptr;
    plat::TRadioButton* rSolorize = nullptr;
    plat::TTrackBar* RizeBar = nullptr;
    plat::TLabel* Label9 = nullptr;
    plat::TTrackBar* NoiseBar = nullptr;

    // Preview and buttons
    plat::TShape* Shape1 = nullptr;
    TOrImage* ImgPreview = nullptr;
    plat::TCheckBox* CheckAll = nullptr;
    plat::TSpeedButton* butApply = nullptr;
    plat::TSpeedButton* btnClose = nullptr;

    void FormCreate() override;
    void FormActivate();
    void ListEffectsClick();
    void TabControl1Change();
    void ContrastBarChange();
    void BrightBarChange();
    void SaturationBarChange();
    void chkEmbossClick();
    void MosaicBarChange();
    void SplitBlurBarChange();
    void BlurBarChange();
    void AntiBarChange();
    void TraceBarChange();
    void RizeBarChange();
    void rPosterizeClick();
    void rSolorizeClick();
    void NoiseBarChange();
    void butApplyClick();
    void btnCloseClick();
    // key: the virtual-key code.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createLayout();
    // Every bar at 0 and Emboss unchecked, each through its handler.
    void ResetControls();
    // OK on every entry of the collection.
    void ApplyToAll();
    // OK on the current entry, keeping the undo record.
    void ApplyToCurrent();
};

extern TfrmEffects* frmEffects;
