// The effects dialog: its controls, the preview, OK for one picture and for all pictures.
#include "effects/EffectsDialog.h"

#include "effects/PictureControl.h"
#include "effects/ParallelRows.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Hint.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Place.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/TrackBar.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/PicturePrefetch.h"
#include "platform/graphics/PictureRewrite.h"
#include "platform/system/Application.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"
#include "viewer/MainWindow.h"

#include <QStyle>
#include <algorithm>

// Starts null, and the constructor below does not set it: the code that creates the form has to
// store it here before anything uses this pointer.
TfrmEffects* frmEffects = nullptr;

namespace {

// FormKeyDown compares with these virtual-key codes, not with Qt::Key values, where Return and
// Escape have other numbers.
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;

using plat::place;

using plat::autoSizedLabel;

// A value label: the position of its bar, 0 at first.
plat::TLabel* valueLabel(QWidget* parent, const char* name, int left, int top)
{
    return autoSizedLabel(parent, name, left, top, QStringLiteral("0"));
}

// The range is set before the position, so 0 is judged against the final limits. No OnChange is
// bound yet at this point, so setting the position runs no handler of the form.
plat::TTrackBar* trackBar(QWidget* parent, const char* name, int left, int top, int width, int height,
                          int min, int max, int frequency)
{
    auto* bar = place<plat::TTrackBar>(parent, name, left, top, width, height);
    bar->setRange(min, max);
    bar->setFrequency(frequency);
    bar->setPosition(0);
    return bar;
}

// The mark over the middle of a bar.
plat::TShape* mark(QWidget* parent, const char* name, int left, int top)
{
    return place<plat::TShape>(parent, name, left, top, 1, 15);
}

plat::TSpeedButton* flatButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                               const QIcon& glyph, const QString& caption)
{
    auto* b = place<plat::TSpeedButton>(parent, name, left, top, width, height);
    b->setGlyph(glyph.pixmap(16, 16));
    b->setText(caption);
    // A QToolButton shows just its icon by default; this style is what makes the caption visible.
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

void showNumber(plat::TLabel* label, int value) { label->setCaption(QString::number(value)); }

} // namespace

// Builds the window and its controls but neither selects a list entry nor loads a picture:
// FormCreate does the first, and FormActivate, run from showEvent, the second.
TfrmEffects::TfrmEffects(QWidget* parent) : plat::TForm(parent)
{
    setObjectName(QStringLiteral("frmEffects"));
    // Dialog frame: a close box, not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Image Effects..."));
    // The layout uses absolute coordinates made for this size: panels and Cancel button both end
    // at x = 473 (184 + 289 and 400 + 73), which leaves a margin of 8.
    setFixedSize(481, 358);
    setFont(plat::toQFont(plat::TFont{QStringLiteral("MS Sans Serif"), -11}));
    setScreenCenter(true);
    createLayout();
    // Key preview: the form sees every key of its controls first and passes it on.
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    setKeyPreview(true);
}

// Places the three pages in the same rectangle, so just one may be visible at a time. Handlers
// come last because a single geometric handler reaches five other controls, a label and
// ImgPreview; called earlier it would follow pointers not yet set.
void TfrmEffects::createLayout()
{
    ListEffects = place<plat::TListBox>(this, "ListEffects", 8, 8, 169, 313);
    ListEffects->addItems({QStringLiteral("Brightness & Contrast"), QStringLiteral("Saturation"),
                           QStringLiteral("Effects")});
    ListEffects->setFont(plat::toQFont(plat::TFont{QStringLiteral("Verdana"), -12}));
    ListEffects->setItemHeight(14);
    ListEffects->OnClick = [this] { ListEffectsClick(); };

    // Page "Brightness & Contrast"
    Panel0 = place<plat::TPanel>(this, "Panel0", 184, 8, 289, 161);
    Label1 = autoSizedLabel(Panel0, "Label1", 8, 8, QStringLiteral("Contrast:"));
    lblContrast = valueLabel(Panel0, "lblContrast", 240, 8);
    ContrastBar = trackBar(Panel0, "ContrastBar", 8, 24, 273, 33, -255, 255, 30);
    Label2 = autoSizedLabel(Panel0, "Label2", 8, 72, QStringLiteral("Brightness:"));
    lblBright = valueLabel(Panel0, "lblBright", 240, 72);
    BrightBar = trackBar(Panel0, "BrightBar", 8, 88, 273, 33, -255, 255, 30);
    // The bars start at 8 and are 273 wide, so their middle pixel is 8 + 136 = 144. With a range
    // of -255 to 255 that is where position 0, no change, lies.
    Shape2 = mark(Panel0, "Shape2", 144, 15);
    Shape4 = mark(Panel0, "Shape4", 144, 78);

    // Page "Saturation"
    Panel1 = place<plat::TPanel>(this, "Panel1", 184, 8, 289, 161);
    Label3 = autoSizedLabel(Panel1, "Label3", 8, 32, QStringLiteral("Saturation:"));
    lblSaturation = valueLabel(Panel1, "lblSaturation", 240, 32);
    SaturationBar = trackBar(Panel1, "SaturationBar", 8, 49, 273, 32, -255, 255, 30);
    Shape3 = mark(Panel1, "Shape3", 144, 40);
    // Panel0 alone stays visible, which matches entry 0 that FormCreate selects.
    Panel1->hide();

    // Page "Effects"
    Panel2 = place<plat::TPanel>(this, "Panel2", 184, 8, 289, 161);
    TabControl1 = place<plat::TTabControl>(Panel2, "TabControl1", 2, 2, 286, 158);
    TabControl1->addTab(QStringLiteral("Effects"));
    TabControl1->addTab(QStringLiteral("Other"));
    TabControl1->setExpanding(false);
    TabControl1->setDocumentMode(true);
    TabControl1->OnChange = [this] { TabControl1Change(); };
    Panel2->hide();

    // Tab "Other": covered by the scroll box while tab "Effects" is chosen.
    rPosterize = place<plat::TRadioButton>(TabControl1, "rPosterize", 8, 32, 105, 17);
    rPosterize->setText(QStringLiteral("Posterize:"));
    // One of the two radio buttons has to be checked from the start, since RizeBarChange passes
    // the bar's value on only for a checked one.
    rPosterize->setChecked(true);
    rSolorize = place<plat::TRadioButton>(TabControl1, "rSolorize", 136, 32, 121, 17);
    rSolorize->setText(QStringLiteral("Solorize:"));
    // One bar serves both posterize and solorize; the checked radio button decides which of them
    // gets its position.
    RizeBar = trackBar(TabControl1, "RizeBar", 8, 48, 265, 41, 0, 255, 15);
    Label9 = autoSizedLabel(TabControl1, "Label9", 8, 88, QStringLiteral("Noise:"));
    NoiseBar = trackBar(TabControl1, "NoiseBar", 8, 104, 265, 41, 0, 255, 15);

    // Tab "Effects": the geometric controls in a scroll box.
    ScrollBox1 = place<plat::TScrollBox>(TabControl1, "ScrollBox1", -2, 25, 285, 131);
    ScrollBox1->setColor(plat::clBtnFace);
    ScrollBox1->HorzScrollBar().setVisible(false);
    QWidget* box = ScrollBox1->contents();
    chkEmboss = place<plat::TCheckBox>(box, "chkEmboss", 4, 4, 65, 17);
    chkEmboss->setText(QStringLiteral("Emboss"));
    Label4 = autoSizedLabel(box, "Label4", 5, 28, QStringLiteral("Pixelate:"));
    lblMosaic = valueLabel(box, "lblMosaic", 215, 28);
    MosaicBar = trackBar(box, "MosaicBar", 0, 44, 249, 33, 0, 50, 2);
    Label5 = autoSizedLabel(box, "Label5", 5, 84, QStringLiteral("Split Blur:"));
    lblSplitBlur = valueLabel(box, "lblSplitBlur", 215, 84);
    SplitBlurBar = trackBar(box, "SplitBlurBar", 0, 100, 249, 33, 0, 255, 10);
    Label6 = autoSizedLabel(box, "Label6", 5, 140, QStringLiteral("Gaussian Blur:"));
    lblBlur = valueLabel(box, "lblBlur", 216, 140);
    BlurBar = trackBar(box, "BlurBar", 0, 156, 249, 33, 0, 50, 2);
    Label7 = autoSizedLabel(box, "Label7", 5, 196, QStringLiteral("Anti Aliasing:"));
    lblAnti = valueLabel(box, "lblAnti", 216, 196);
    AntiBar = trackBar(box, "AntiBar", 0, 212, 249, 33, 0, 50, 2);
    Label8 = autoSizedLabel(box, "Label8", 5, 254, QStringLiteral("Tracing:"));
    lblTrace = valueLabel(box, "lblTrace", 217, 254);
    TraceBar = trackBar(box, "TraceBar", 0, 270, 249, 33, 0, 2, 1);
    // The box shares its parent with the controls of tab "Other" and has to lie above them, as
    // they are never hidden themselves. The layout is redone after the last control is in: the
    // contents reach down to 270 + 33 = 303, while the box is 131 high.
    ScrollBox1->raise();
    ScrollBox1->relayout();

    // Preview and buttons
    Shape1 = place<plat::TShape>(this, "Shape1", 184, 172, 289, 149);
    // Lies inside Shape1 so that the shape's edge stays visible: 3 pixels in at the left and
    // right, 2 at the top and bottom.
    ImgPreview = new TOrImage(this);
    ImgPreview->setObjectName(QStringLiteral("ImgPreview"));
    ImgPreview->setGeometry(187, 174, 283, 145);
    ImgPreview->SetStretch(true);
    CheckAll = place<plat::TCheckBox>(this, "CheckAll", 9, 329, 288, 22);
    CheckAll->setText(QStringLiteral("Apply for all images in collection"));
    CheckAll->setWordWrap(true);
    butApply = flatButton(this, "butApply", 320, 328, 73, 22, style()->standardIcon(QStyle::SP_DialogOkButton),
                          QStringLiteral("   OK"));
    // ApplyToAll can throw plat::Error, and an exception must not travel out of a slot into Qt's
    // event loop, hence the plat::guarded wrapper.
    connect(butApply, &QToolButton::clicked, this, plat::guarded([this] { butApplyClick(); }));
    btnClose = flatButton(this, "btnClose", 400, 328, 73, 22,
                          style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"));
    connect(btnClose, &QToolButton::clicked, this, plat::guarded([this] { btnCloseClick(); }));

    // The handlers are bound once every control exists.
    ContrastBar->OnChange = [this] { ContrastBarChange(); };
    BrightBar->OnChange = [this] { BrightBarChange(); };
    SaturationBar->OnChange = [this] { SaturationBarChange(); };
    chkEmboss->OnClick = [this] { chkEmbossClick(); };
    MosaicBar->OnChange = [this] { MosaicBarChange(); };
    SplitBlurBar->OnChange = [this] { SplitBlurBarChange(); };
    BlurBar->OnChange = [this] { BlurBarChange(); };
    AntiBar->OnChange = [this] { AntiBarChange(); };
    TraceBar->OnChange = [this] { TraceBarChange(); };
    RizeBar->OnChange = [this] { RizeBarChange(); };
    rPosterize->OnClick = [this] { rPosterizeClick(); };
    rSolorize->OnClick = [this] { rSolorizeClick(); };
    NoiseBar->OnChange = [this] { NoiseBarChange(); };
}

// Makes the list agree with the page createLayout left visible, without relying on a click.
void TfrmEffects::FormCreate() { ListEffects->setItemIndex(0); }

// Takes the main view's picture anew on each show, so the preview does not keep the one from an
// earlier opening, or the last file ApplyToAll loaded into it.
void TfrmEffects::FormActivate() { ImgPreview->SetPictureOriginal(frmMain->Image1->picture()); }

void TfrmEffects::ListEffectsClick()
{
    const int item = ListEffects->ItemIndex();
    // With no entry selected the index is negative; returning keeps the current page, where the
    // lines below would hide all three.
    if (item < 0)
        return;
    Panel0->setVisible(item == 0);
    Panel1->setVisible(item == 1);
    Panel2->setVisible(item == 2);
}

// Hiding the scroll box is all it takes to reveal tab "Other", whose controls lie beneath it.
void TfrmEffects::TabControl1Change() { ScrollBox1->setVisible(TabControl1->TabIndex() == 0); }

// ---- tone bars ----

void TfrmEffects::ContrastBarChange()
{
    // The tone handlers touch no other control, so contrast, brightness and saturation can be set
    // together, for example contrast 30 with brightness -20. The geometric controls further down
    // exclude each other instead.
    ImgPreview->SetPicContrast(ContrastBar->Position());
    showNumber(lblContrast, ContrastBar->Position());
}

void TfrmEffects::BrightBarChange()
{
    ImgPreview->SetPicBrightness(BrightBar->Position());
    showNumber(lblBright, BrightBar->Position());
}

void TfrmEffects::SaturationBarChange()
{
    ImgPreview->SetPicSaturation(SaturationBar->Position());
    showNumber(lblSaturation, SaturationBar->Position());
}

// ---- geometric controls: each one first resets the others ----

void TfrmEffects::chkEmbossClick()
{
    if (chkEmboss->Checked()) {
        ImgPreview->SetPicEmboss(true);
        MosaicBar->setPosition(0);
        SplitBlurBar->setPosition(0);
        BlurBar->setPosition(0);
        AntiBar->setPosition(0);
        TraceBar->setPosition(0);
    } else {
        // Unchecking needs no resets: it brings in no effect that another control would have to
        // give way to.
        ImgPreview->SetPicEmboss(false);
    }
}

// Returns the other four bars and the check box to their neutral state, so when it ends at most
// this one geometric control is set. Its own position is read after the resets, so the preview and
// the label get the position the bar has then.
void TfrmEffects::MosaicBarChange()
{
    SplitBlurBar->setPosition(0);
    chkEmboss->setChecked(false);
    BlurBar->setPosition(0);
    AntiBar->setPosition(0);
    TraceBar->setPosition(0);
    ImgPreview->SetPicMosaic(MosaicBar->Position());
    showNumber(lblMosaic, MosaicBar->Position());
}

// Follows the same pattern as MosaicBarChange. A new geometric control needs a reset in each of
// these handlers and in ResetControls, or it could stay set beside another one.
void TfrmEffects::SplitBlurBarChange()
{
    MosaicBar->setPosition(0);
    BlurBar->setPosition(0);
    chkEmboss->setChecked(false);
    AntiBar->setPosition(0);
    TraceBar->setPosition(0);
    ImgPreview->SetPicSplitBlur(SplitBlurBar->Position());
    showNumber(lblSplitBlur, SplitBlurBar->Position());
}

void TfrmEffects::BlurBarChange()
{
    MosaicBar->setPosition(0);
    chkEmboss->setChecked(false);
    SplitBlurBar->setPosition(0);
    AntiBar->setPosition(0);
    TraceBar->setPosition(0);
    ImgPreview->SetPicGaussianBlur(BlurBar->Position());
    showNumber(lblBlur, BlurBar->Position());
}

void TfrmEffects::AntiBarChange()
{
    MosaicBar->setPosition(0);
    chkEmboss->setChecked(false);
    BlurBar->setPosition(0);
    SplitBlurBar->setPosition(0);
    TraceBar->setPosition(0);
    ImgPreview->SetPicAntiAlias(AntiBar->Position());
    showNumber(lblAnti, AntiBar->Position());
}

// The bar has three positions, 0 to 2, with 0 as its neutral one.
void TfrmEffects::TraceBarChange()
{
    MosaicBar->setPosition(0);
    chkEmboss->setChecked(false);
    BlurBar->setPosition(0);
    SplitBlurBar->setPosition(0);
    AntiBar->setPosition(0);
    ImgPreview->SetPicTrace(TraceBar->Position());
    showNumber(lblTrace, TraceBar->Position());
}

// ---- tab "Other" ----

void TfrmEffects::RizeBarChange()
{
    // The radio buttons are asked on every move, because the bar itself does not know which effect
    // it stands for.
    if (rPosterize->Checked())
        ImgPreview->SetPicPosterize(RizeBar->Position());
    if (rSolorize->Checked())
        ImgPreview->SetPicSolorize(RizeBar->Position());
}

// Choosing a radio button does not move the bar, so RizeBarChange would not run; the click passes
// the present position on itself. With the bar at 40, a click on Solorize calls
// SetPicSolorize(40).
void TfrmEffects::rPosterizeClick() { ImgPreview->SetPicPosterize(RizeBar->Position()); }

void TfrmEffects::rSolorizeClick() { ImgPreview->SetPicSolorize(RizeBar->Position()); }

void TfrmEffects::NoiseBarChange() { ImgPreview->SetPicColorNoise(NoiseBar->Position()); }

// ---- OK and Cancel ----

void TfrmEffects::ResetControls()
{
    // Resets the bars and the emboss box only; CheckAll, the posterize or solorize choice and the
    // selected page stay as they are. The handlers of these controls set the preview's effects, so
    // a call before the result is written could lose the chosen values.
    ContrastBar->setPosition(0);
    BrightBar->setPosition(0);
    SaturationBar->setPosition(0);
    chkEmboss->setChecked(false);
    MosaicBar->setPosition(0);
    SplitBlurBar->setPosition(0);
    BlurBar->setPosition(0);
    AntiBar->setPosition(0);
    TraceBar->setPosition(0);
    NoiseBar->setPosition(0);
    RizeBar->setPosition(0);
}

void TfrmEffects::ApplyToAll()
{
    // Every entry recomputed with the values held (noise drawn afresh) and rewritten, one
    // after another; a failure stops here, the entries not reached yet untouched. The
    // next files are read and decoded ahead meanwhile: on spare cores, and on a single
    // core while this thread waits for a file to reach the disk.
    QStringList paths;
    // Entries count from 1 but the list from 0: entry 1 is paths[0], so both the path and the
    // prefetched picture are fetched with i - 1.
    for (int i = 1; i <= ImageCount; ++i)
        paths << EntryPath(i);
    // One allowed CPU gives 0, raised to 1; two give 1; eight give 7, cut to 2. Where there are
    // several CPUs, one is thus left for this thread.
    plat::PicturePrefetch pictures(paths, std::clamp(AllowedCpuCount() - 1, 1, 2));
    for (int i = 1; i <= ImageCount; ++i) {
        const QString& path = paths[i - 1];
        // Covers loading, computing and writing of one file, so the message names the right one.
        // If entry 3 of 10 fails, i - 1 = 2 and the user reads "2 of 10".
        try {
            CurrentExt = plat::lowerExt(path);
            // Swapping the original while the effect values stay in ImgPreview gives each file the
            // same settings. It has to come before PictureDisplayed is asked for the result.
            ImgPreview->PictureOriginal().setGraphic(pictures.take(i - 1));
            plat::writePicture24(ImgPreview->PictureDisplayed().bitmap(), path);
        } catch (const plat::Error& e) {
            // The user learns which file stopped the run and how far it got.
            throw plat::Error(plat::namingFile(e.message(), path)
                              + QStringLiteral("\nAlready rewritten: %1 of %2 pictures.").arg(i - 1).arg(ImageCount));
        }
    }
    // The slots show the rewritten files; the main view shows slot 1.
    plat::ErrorList failures;
    // Slot k shows entry TopIndex + k. The second condition stops at the end of the collection:
    // with TopIndex 8 and 10 images, slots 1 and 2 are entered at most.
    for (int k = 1; k <= SlotCount && TopIndex + k <= ImageCount; ++k)
        frmMain->enterSlot(k, failures);
    frmMain->Image1->picture() = frmMain->Img[1]->picture();
    // Raised last, so a slot that fails to load does not keep the remaining slots and the main
    // view from being refreshed.
    failures.raise();
}

void TfrmEffects::ApplyToCurrent()
{
    // The slot is relative to the scroll position: TopIndex 8 and slot 2 mean entry 10.
    const int entry = TopIndex + CurrentSlot;
    const QString path = EntryPath(entry);
    CurrentExt = plat::lowerExt(path);
    // The undo record is complete before the file is written.
    frmMain->bitUndo->picture() = frmMain->Image1->picture();
    // Undo needs a JPEG's compressed data only, not its decoded pixels.
    if (auto* kept = dynamic_cast<plat::JpegImage*>(frmMain->bitUndo->picture().graphic()))
        kept->dropDecodings();
    // Both numbers are kept because either can change later; UndoTop + UndoSlot still gives the
    // entry that was changed after the user has scrolled on.
    UndoSlot = CurrentSlot;
    UndoTop = TopIndex;
    plat::writePicture24(ImgPreview->PictureDisplayed().bitmap(), path);
    // Reads the file back rather than copying the preview, so the main view shows what was really
    // stored, including the loss of a format such as JPEG. If the write throws, this is not
    // reached and the view keeps the old picture.
    frmMain->Image1->picture().loadFromFile(path);
    frmMain->Img[size_t(CurrentSlot)]->picture() = frmMain->Image1->picture();
}

void TfrmEffects::butApplyClick()
{
    // Only ApplyToCurrent fills an undo record. ApplyToAll keeps none, so the undo commands are
    // not enabled for it.
    if (!CheckAll->Checked()) {
        frmMain->butUndo->setEnabled(true);
        frmMain->mnuUndo->setEnabled(true);
        frmMain->mnuUndo1->setEnabled(true);
    }
    if (CheckAll->Checked())
        ApplyToAll();
    else
        ApplyToCurrent();
    // Reached only after the writing went through: an exception from either branch skips the rest,
    // so the dialog is not closed here and the chosen values are not reset.
    ResetControls();
    setModalResult(plat::mrOk);
    Close();
}

// No file has to be restored, since until OK the effects exist only in ImgPreview. Besides the
// controls, the values held there are cleared too.
void TfrmEffects::btnCloseClick()
{
    ResetControls();
    ImgPreview->ResetEffects();
    setModalResult(plat::mrCancel);
    Close();
}

// Thanks to key preview, Enter and Escape act as OK and Cancel whichever control has the focus.
// Modifiers are ignored, so Ctrl+Enter applies as well.
void TfrmEffects::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    if (key == VK_RETURN)
        butApplyClick();
    if (key == VK_ESCAPE)
        btnCloseClick();
}

void TfrmEffects::showEvent(QShowEvent* event)
{
    // The base class handles the event before the picture is loaded. The load runs inside
    // plat::guard because, as with slots, an exception must not pass through Qt's event delivery.
    plat::TForm::showEvent(event);
    plat::guard([this] { FormActivate(); });
}
