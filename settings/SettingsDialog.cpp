// The settings dialog: its layout, reading the settings file at start-up and writing it at exit.
#include "settings/SettingsDialog.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/ColorBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/FileDialogs.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Label.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Place.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TrackBar.h"
#include "platform/system/Application.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Files.h"
#include "platform/system/IniFile.h"
#include "viewer/CommentWindow.h"
#include "viewer/MainWindow.h"

#include <QFileInfo>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

TfrmSettings* frmSettings = nullptr;
// In percent. FormCreate and btnOKClick set it from Edit1; when that text is no number, the last
// value stays.
int PrintScalePercent = 100;
// Either the word in English or the name of a language file. FormCreate fills it from the settings
// file, ComboLngChange replaces it when a file is chosen, and TranslateForms reads it.
QString LanguageFile;
// Used in three places that must agree: the first item of ComboLng, the value stored under
// "Language", and the mark by which TranslateForms knows that nothing is to be translated.
const QString English = QStringLiteral("English");

namespace {

// Key codes as OnKeyDown receives them. They are not Qt::Key values, where Escape is 0x01000000.
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;
// Sections of the settings file.
const QString Settings = QStringLiteral("Settings");
const QString SlideShow = QStringLiteral("SlideShow");
const QString Print = QStringLiteral("Print");

// The path given to setSettingsFileName; while it is empty, SettingsFileName derives one from the
// program's own path.
QString g_settingsFileName;

using plat::place;

using plat::autoSizedLabel;

// The state is set before the caller can attach an OnClick, so building a box runs no handler.
plat::TCheckBox* checkBox(QWidget* parent, const char* name, int left, int top, int width, int height,
                          const QString& caption, bool checked)
{
    auto* c = place<plat::TCheckBox>(parent, name, left, top, width, height);
    c->setText(caption);
    c->setChecked(checked);
    return c;
}

// The glyph is fitted into 16 by 16 without distortion: one of 32 by 16 becomes 16 by 8.
plat::TSpeedButton* flatButton(QWidget* parent, const char* name, int left, int top, int width, int height,
                               const QPixmap& glyph)
{
    auto* b = place<plat::TSpeedButton>(parent, name, left, top, width, height);
    b->setGlyph(glyph.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return b;
}

QPixmap folderGlyph() { return QPixmap(QStringLiteral(":/glyphs/open.png")); }

// The comment line's font: the comment font with its size capped at 12 points.
void setCommentLineFont(const plat::TFont& font)
{
    // A copy, so that the cap stays with the comment line. With a chosen size of 18 the line gets
    // 12, while FontDialog.Font, the preview and the comment window keep 18.
    plat::TFont capped = font;
    if (capped.Size > 12)
        capped.Size = 12;
    plat::applyFont(frmMain->LabelComent, capped);
}

// Digits (main keyboard or keypad) and Backspace pass; every other character is dropped.
void digitsOnly(QChar& key)
{
    // Compared with '0' to '9' rather than by QChar::isDigit, which would also let the digits of
    // other scripts through.
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    if (!digit && key != QChar(u'\b'))
        key = QChar();
}

} // namespace

// update() just schedules a repaint; the new text appears with the next paintEvent.
void TPreviewPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

// The base class paints first, so that the sunken frame and the text lie on top of its background.
// The text uses the widget's own font and text colour, which lets the panel serve as a font
// preview.
void TPreviewPanel::paintEvent(QPaintEvent* event)
{
    plat::TPanel::paintEvent(event);
    QPainter painter(this);
    qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), palette(), true, 1);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // Kept 3 pixels clear of each edge, inside the frame: lblCurFont, 177 by 41, leaves 171 by 35
    // for the text, which wraps at words.
    painter.drawText(rect().adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextWordWrap, m_caption);
}

// Worked out anew at each call. With no path set, a program /opt/show/viewer in the program folder
// /opt/show gives /opt/show/viewer.ini. completeBaseName drops just the last suffix, so
// "viewer.2.bin" gives "viewer.2.ini".
QString SettingsFileName()
{
    if (!g_settingsFileName.isEmpty())
        return g_settingsFileName;
    return plat::programDir() + QLatin1Char('/') + QFileInfo(plat::programPath()).completeBaseName()
        + QStringLiteral(".ini");
}

// To count for the reading it must be called before FormCreate. FormDestroy asks for the name
// again, so a path changed in between sends the writing to the new file. An empty path brings the
// default back.
void setSettingsFileName(const QString& path) { g_settingsFileName = path; }

// Builds the dialog with its built-in defaults and does not touch the other forms. The stored
// values come later, in FormCreate, which needs the main window.
TfrmSettings::TfrmSettings(QWidget* parent) : plat::TForm(parent)
{
    setObjectName(QStringLiteral("frmSettings"));
    setScreenCenter(true);
    // Dialog frame without system menu: no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Settings..."));
    setFixedSize(387, 406);
    // In place before createLayout, whose controls inherit the form's font.
    setFont(plat::toQFont(plat::TFont{}));
    createLayout();
    // Enter and Esc are the form's, whichever control has the focus.
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        if (key == VK_ESCAPE || key == VK_RETURN) {
            // key is a reference and is zeroed to mark the press as used up. The copy keeps the
            // code for FormKeyDown, which may close the form.
            const int pressed = key;
            key = 0;
            FormKeyDown(pressed, shift);
        }
    };
    // Lets the form see a key before the focused control does; without it, Enter typed in an edit
    // box would not reach OnKeyDown.
    setKeyPreview(true);
}

// Creates the controls with the values they have before any settings are read. Start values are
// set before the matching OnChange or OnClick is attached, so that no handler runs while the
// dialog is half built.
void TfrmSettings::createLayout()
{
    ImageList1 = new plat::TImageList(this, QStringLiteral("ImageList1"), 16, 16);
    for (const char* glyph : {":/glyphs/settings.png", ":/glyphs/slideshow.png", ":/glyphs/print.png"})
        ImageList1->add(QPixmap(QString::fromLatin1(glyph)));
    TabControl1 = place<plat::TTabControl>(this, "TabControl1", 2, 2, 511, 23);
    // The order of the tabs is fixed: TabControl1Change ties tabs 0, 1 and 2 to Panel1, Panel2 and
    // Panel3, and TranslateForms sets their texts by the same numbers.
    TabControl1->addTab(ImageList1->icon(0), QStringLiteral("Main"));
    TabControl1->addTab(ImageList1->icon(1), QStringLiteral("Slide Show"));
    TabControl1->addTab(ImageList1->icon(2), QStringLiteral("Print"));
    TabControl1->setIconSize(QSize(16, 16));
    TabControl1->setExpanding(false);
    // Attached after the tabs are in, since adding the first one selects it, and the panels that
    // TabControl1Change shows and hides do not exist yet.
    TabControl1->OnChange = [this] { TabControl1Change(); };

    // The three pages lie on the same spot. Panel1 is left visible to match the tab selected at
    // the start.
    Panel1 = place<plat::TPanel>(this, "Panel1", 0, 24, 385, 353);
    Panel2 = place<plat::TPanel>(this, "Panel2", 0, 24, 385, 217);
    Panel3 = place<plat::TPanel>(this, "Panel3", 0, 24, 385, 249);
    Panel2->hide();
    Panel3->hide();

    // A child of the form and not of a page, so it stays in view whichever tab is selected.
    btnOK = flatButton(this, "btnOK", 288, 379, 90, 22,
                       style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    btnOK->setText(QStringLiteral("    OK"));
    btnOK->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // btnOKClick can throw when the print scale is no number, and an exception must not escape
    // into Qt's event loop. The guarded wrapper catches it at the slot.
    connect(btnOK, &QToolButton::clicked, this, plat::guarded([this] { btnOKClick(); }));

    // Page "Main"
    GroupBox1 = place<plat::TGroupBox>(Panel1, "GroupBox1", 8, 8, 369, 153);
    GroupBox1->setTitle(QStringLiteral("Comments"));
    SpeedButton2 = place<plat::TSpeedButton>(GroupBox1, "SpeedButton2", 8, 32, 145, 16);
    SpeedButton2->setText(QStringLiteral("Comment's label font"));
    SpeedButton2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SpeedButton2->setCursor(Qt::PointingHandCursor);
    plat::applyFont(SpeedButton2, plat::TFont{QStringLiteral("MS Sans Serif"), 10, plat::clNavy,
                                              plat::fsBold | plat::fsUnderline});
    SpeedButton2->resize(std::max(145, SpeedButton2->sizeHint().width()), 16); // wider fonts here
    connect(SpeedButton2, &QToolButton::clicked, this, plat::guarded([this] { SpeedButton2Click(); }));
    lblCurFont = place<TPreviewPanel>(GroupBox1, "lblCurFont", 184, 16, 177, 41);
    Label4 = autoSizedLabel(GroupBox1, "Label4", 9, 65, QStringLiteral("Comment's window transparency:"));
    TranspBar = place<plat::TTrackBar>(GroupBox1, "TranspBar", 8, 78, 353, 33);
    // The range comes before the position, so that 255 is a permitted value when it is set. The
    // same scale is stored under "Alpha" and passed to SetTranslucency.
    TranspBar->setRange(0, 255);
    TranspBar->setFrequency(20);
    TranspBar->setPosition(255);
    chkAutoCom = checkBox(GroupBox1, "chkAutoCom", 8, 112, 353, 17,
                          QStringLiteral("Automatically play Audio Comment"), false);
    chkAudio = checkBox(GroupBox1, "chkAudio", 8, 129, 345, 17, QStringLiteral("Show Audo Comment buttons"), true);

    GroupBox2 = place<plat::TGroupBox>(Panel1, "GroupBox2", 8, 168, 369, 73);
    GroupBox2->setTitle(QStringLiteral("Colors"));
    Label2 = autoSizedLabel(GroupBox2, "Label2", 8, 16, QStringLiteral("Previews panel background:"));
    ColorBoxPrev = place<plat::TColorBox>(GroupBox2, "ColorBoxPrev", 195, 12, 166, 22);
    Label3 = autoSizedLabel(GroupBox2, "Label3", 8, 48, QStringLiteral("Main image background:"));
    ColorBoxMain = place<plat::TColorBox>(GroupBox2, "ColorBoxMain", 195, 44, 166, 22);

    GroupBox5 = place<plat::TGroupBox>(Panel1, "GroupBox5", 8, 248, 369, 101);
    GroupBox5->setTitle(QStringLiteral("Other"));
    Label5 = autoSizedLabel(GroupBox5, "Label5", 8, 16, QStringLiteral("Language:"));
    ComboLng = place<plat::TComboBox>(GroupBox5, "ComboLng", 128, 13, 209, 22);
    // Code elsewhere goes by position: item 0 is English, item 1 stands for a language file. The
    // item does not show the file's name, which is kept in LanguageFile.
    ComboLng->addItem(English);
    ComboLng->addItem(QStringLiteral("Select Other..."));
    ComboLng->setItemIndex(0);
    // Attached after the first item is selected, so that building the list cannot bring up the
    // restart message.
    ComboLng->OnChange = [this] { ComboLngChange(); };
    Label8 = autoSizedLabel(GroupBox5, "Label8", 8, 48, QStringLiteral("External program:"));
    ExterText = place<plat::TEdit>(GroupBox5, "ExterText", 128, 45, 209, 21);
    SpeedButton1 = flatButton(GroupBox5, "SpeedButton1", 341, 44, 23, 22, folderGlyph());
    connect(SpeedButton1, &QToolButton::clicked, this, plat::guarded([this] { SpeedButton1Click(); }));
    chkSaveImg = checkBox(GroupBox5, "chkSaveImg", 8, 76, 353, 17, QStringLiteral("Save images with frame"), false);

    // Page "Slide Show"
    GroupBox3 = place<plat::TGroupBox>(Panel2, "GroupBox3", 8, 16, 369, 153);
    Label1 = autoSizedLabel(GroupBox3, "Label1", 8, 24, QStringLiteral("Slide show delay, seconds:"));
    edDelay = place<plat::TEdit>(GroupBox3, "edDelay", 146, 20, 39, 21);
    edDelay->setText(QStringLiteral("5"));
    // Together with edDelayKeyPress this holds typed delays to two digits, 99 at most.
    edDelay->setMaxLength(2);
    edDelay->OnKeyPress = [this](QChar& key) { edDelayKeyPress(key); };
    chkAuto = checkBox(GroupBox3, "chkAuto", 8, 56, 345, 25,
                       QStringLiteral("Automatically switch to the Full Screen mode when slide show starts"), true);
    chkAuto->setWordWrap(true);
    chkBckgr = checkBox(GroupBox3, "chkBckgr", 8, 88, 345, 17, QStringLiteral("Play background sound (WAV):"), false);
    chkBckgr->OnClick = [this] { chkBckgrClick(); };
    wavName = place<plat::TEdit>(GroupBox3, "wavName", 24, 112, 297, 21);
    btnBrowse = flatButton(GroupBox3, "btnBrowse", 336, 112, 23, 22, folderGlyph());
    connect(btnBrowse, &QToolButton::clicked, this, plat::guarded([this] { btnBrowseClick(); }));
    // Matches the unticked chkBckgr; chkBckgrClick switches both controls from then on.
    wavName->setEnabled(false);
    btnBrowse->setEnabled(false);

    // Page "Print"
    GroupBox4 = place<plat::TGroupBox>(Panel3, "GroupBox4", 8, 16, 369, 97);
    Label6 = autoSizedLabel(GroupBox4, "Label6", 8, 16, QStringLiteral("Print scale:"));
    Edit1 = place<plat::TEdit>(GroupBox4, "Edit1", 8, 36, 41, 21);
    Edit1->setText(QStringLiteral("100"));
    Edit1->OnKeyPress = [this](QChar& key) { Edit1KeyPress(key); };
    Label7 = autoSizedLabel(GroupBox4, "Label7", 56, 40, QStringLiteral("%"));
    chkFrames = checkBox(GroupBox4, "chkFrames", 8, 72, 153, 17, QStringLiteral("Print frames"), false);

    // Non-visual parts. The file dialogs match an extension in either case; any file may
    // be a program here.
    OpenDialog = new plat::TOpenDialog(this, QStringLiteral("OpenDialog"));
    OpenDialog->Filter = QStringLiteral("WAV Files|*.wav");
    OpenLng = new plat::TOpenDialog(this, QStringLiteral("OpenLng"));
    OpenLng->Filter = QStringLiteral("Gavrel Lumerama Language files (*.GLN)|*.GLN");
    OpenExt = new plat::TOpenDialog(this, QStringLiteral("OpenExt"));
    OpenExt->Filter = QStringLiteral("Programs|*");
}

// Fills the dialog from the settings file and applies part of it to the main window, so frmMain
// must exist. Each read names a default, so a missing key falls back to it. The comment window is
// not touched here; it gets its font and translucency from btnOKClick.
void TfrmSettings::FormCreate()
{
    // The settings file.
    plat::TIniFile ini(SettingsFileName());
    // The comment font.
    FontDialog.Font.Name = ini.ReadString(Settings, QStringLiteral("Font"), QStringLiteral("MS Sans Serif"));
    FontDialog.Font.Size = ini.ReadInteger(Settings, QStringLiteral("FontSize"), 10);
    FontDialog.Font.Color = ini.ReadInteger(Settings, QStringLiteral("FontColor"), plat::clWindowText);
    // Keeps the low eight bits, so a stored 259 becomes 3.
    FontDialog.Font.Style = ini.ReadInteger(Settings, QStringLiteral("FontStyle"), 0) & 0xFF;
    // The preview takes it.
    plat::applyFont(lblCurFont, FontDialog.Font);
    // So does the comment line, at most 12 points.
    setCommentLineFont(FontDialog.Font);
    // Previews panel background.
    frmMain->Panel1->setColor(ini.ReadInteger(Settings, QStringLiteral("PreviewsColor"), plat::clWindow));
    // The box has to show the colour in force: btnOKClick copies the boxes back to the main
    // window, and a box left at its start value would change the background at the next OK.
    ColorBoxPrev->setSelected(frmMain->Panel1->Color());
    // Main view background.
    frmMain->BordShape->setColor(ini.ReadInteger(Settings, QStringLiteral("MainColor"), plat::clWindow));
    ColorBoxMain->setSelected(frmMain->BordShape->Color());
    // Transparency of the comment window (applied when that window is created).
    TranspBar->setPosition(ini.ReadInteger(Settings, QStringLiteral("Alpha"), 255));
    // Audio buttons and their automatic play.
    chkAudio->setChecked(ini.ReadBool(Settings, QStringLiteral("Audio"), true));
    // Applied at once, so the buttons are right before the dialog is ever opened.
    frmMain->pnButtons->setVisible(chkAudio->Checked());
    chkAutoCom->setChecked(ini.ReadBool(Settings, QStringLiteral("Autoplay"), false));
    // The language item (without running the language choice).
    ComboLng->setItemIndex(ini.ReadString(Settings, QStringLiteral("Language"), English) == English ? 0 : 1);
    // Read in full, as the combo box tells just English from "other". For a language file this is
    // where its name is kept until FormDestroy writes it back.
    LanguageFile = ini.ReadString(Settings, QStringLiteral("Language"), English);
    // The slide show; a longer stored delay is taken whole.
    edDelay->setText(ini.ReadString(SlideShow, QStringLiteral("Delay"), QStringLiteral("5")));
    chkAuto->setChecked(ini.ReadBool(SlideShow, QStringLiteral("FullScreen"), true));
    // Background sound.
    wavName->setText(ini.ReadString(SlideShow, QStringLiteral("Sound"), QString()));
    // FormDestroy stores an empty name when the sound is switched off, so a name found here means
    // that it was on. The edit box and its button are enabled to match.
    if (!wavName->Text().isEmpty()) {
        chkBckgr->setChecked(true);
        wavName->setEnabled(true);
        btnBrowse->setEnabled(true);
    }
    // Print scale. A scale that is no number is reported, PrintScalePercent keeps its
    // value and the rest of the settings are still read.
    Edit1->setText(ini.ReadString(Print, QStringLiteral("Scale"), QStringLiteral("100")));
    plat::guard([this] { PrintScalePercent = plat::StrToInt(Edit1->Text()); });
    // Frames on prints and on saved copies, and the external program.
    chkFrames->setChecked(ini.ReadBool(Print, QStringLiteral("Frames"), true));
    chkSaveImg->setChecked(ini.ReadBool(Settings, QStringLiteral("SaveFrame"), false));
    ExterText->setText(ini.ReadString(Settings, QStringLiteral("Ext"), QString()));
    // Nothing is held open between reads.
    // A language file translates the forms.
    TranslateForms();
}

// Writes the state of the controls back to the settings file. It must run after FormCreate has
// filled them, or the layout's defaults would replace the stored settings, and while the controls
// still exist.
void TfrmSettings::FormDestroy()
{
    plat::TIniFile ini(SettingsFileName());
    const plat::TFont& font = FontDialog.Font;
    // [Settings]
    ini.WriteString(Settings, QStringLiteral("Font"), font.Name);
    ini.WriteInteger(Settings, QStringLiteral("FontSize"), font.Size);
    ini.WriteInteger(Settings, QStringLiteral("FontColor"), font.Color);
    ini.WriteInteger(Settings, QStringLiteral("FontStyle"), font.Style);
    ini.WriteInteger(Settings, QStringLiteral("PreviewsColor"), ColorBoxPrev->Selected());
    ini.WriteInteger(Settings, QStringLiteral("MainColor"), ColorBoxMain->Selected());
    ini.WriteInteger(Settings, QStringLiteral("Alpha"), TranspBar->Position());
    ini.WriteBool(Settings, QStringLiteral("Audio"), chkAudio->Checked());
    // The combo box decides, not LanguageFile: choosing English again leaves the old file name in
    // LanguageFile, but item 0 is stored as "English", and the next start goes by that.
    ini.WriteString(Settings, QStringLiteral("Language"),
                    ComboLng->ItemIndex() != 0 ? LanguageFile : ComboLng->itemText(0));
    // [SlideShow]
    ini.WriteString(SlideShow, QStringLiteral("Delay"), edDelay->Text());
    ini.WriteBool(SlideShow, QStringLiteral("FullScreen"), chkAuto->Checked());
    // On and off have no key of their own: off is stored as an empty name, which FormCreate reads
    // as off. The name of a sound that is switched off is therefore not kept for the next start.
    ini.WriteString(SlideShow, QStringLiteral("Sound"),
                    chkBckgr->Checked() ? wavName->Text() : QString());
    // [Print], then the keys written after the sections
    ini.WriteString(Print, QStringLiteral("Scale"), Edit1->Text());
    ini.WriteString(Settings, QStringLiteral("Ext"), ExterText->Text());
    ini.WriteBool(Print, QStringLiteral("Frames"), chkFrames->Checked());
    ini.WriteBool(Settings, QStringLiteral("Autoplay"), chkAutoCom->Checked());
    ini.WriteBool(Settings, QStringLiteral("SaveFrame"), chkSaveImg->Checked());
    // Each write is complete in the file.
}

// Applies the choices to the main window and the comment window, both of which must exist, and
// then closes the dialog. Nothing is saved here; the file is written in FormDestroy.
void TfrmSettings::btnOKClick()
{
    // Comment line, at most 12 points.
    setCommentLineFont(FontDialog.Font);
    // Comment window, no cap.
    plat::applyFont(frmComments->LabelComments, FontDialog.Font);
    // Backgrounds.
    frmMain->BordShape->setColor(ColorBoxMain->Selected());
    frmMain->Panel1->setColor(ColorBoxPrev->Selected());
    // Translucency of the comment window.
    frmComments->SetTranslucency(TranspBar->Position());
    // The print scale, 100 when left empty.
    if (Edit1->Text().isEmpty())
        Edit1->setText(QStringLiteral("100"));
    // Throws when the text is no number, for instance one taken over from the settings file. The
    // lines below are then skipped and the dialog stays open, with the fonts and colours above
    // already applied.
    PrintScalePercent = plat::StrToInt(Edit1->Text());
    // Audio buttons.
    frmMain->pnButtons->setVisible(chkAudio->Checked());
    setModalResult(plat::mrOk);
    // Tells closeEvent that this close is the dialog's own. Without the flag closeEvent would
    // refuse it and call btnOKClick again, without end.
    m_leaving = true;
    Close();
    // Cleared for the next showing, when a close from outside has to go through OK again.
    m_leaving = false;
}

// Lets a close through in two cases: when btnOKClick has set m_leaving, and when the dialog is not
// visible and so has no choices waiting to be applied.
void TfrmSettings::closeEvent(QCloseEvent* event)
{
    // The dialog has no Cancel: a close from outside runs OK, which closes it once the
    // choices are applied, or leaves it open when applying fails.
    if (!m_leaving && isVisible()) {
        // This close is refused because btnOKClick issues its own. That second event arrives while
        // the first is still being handled, finds m_leaving set and goes on to TForm::closeEvent.
        event->ignore();
        plat::guard([this] { btnOKClick(); });
        return;
    }
    plat::TForm::closeEvent(event);
}

// Esc does the same as Enter: with no Cancel in the dialog, both apply the choices.
void TfrmSettings::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    if (key == VK_ESCAPE)
        btnOKClick();
    else if (key == VK_RETURN)
        btnOKClick();
}

// Shows the page of the selected tab and hides the other two; with no tab selected, all three are
// hidden.
void TfrmSettings::TabControl1Change()
{
    const int tab = TabControl1->TabIndex();
    Panel1->setVisible(tab == 0);
    Panel2->setVisible(tab == 1);
    Panel3->setVisible(tab == 2);
}

// The chosen font goes to the preview at once, but to the comment line and the comment window not
// before OK. Leaving the font dialog without a choice changes nothing.
void TfrmSettings::SpeedButton2Click()
{
    if (!FontDialog.Execute(this))
        return;
    // Caps the choice itself, unlike the cap on the comment line: a size of 24 becomes 20 for the
    // preview, the comment window and the settings file, and 12 on the comment line.
    if (FontDialog.Font.Size > 20)
        FontDialog.Font.Size = 20;
    plat::applyFont(lblCurFont, FontDialog.Font);
}

// Switches the two controls without clearing the name, so ticking the box again in the same
// session brings the old file back.
void TfrmSettings::chkBckgrClick()
{
    wavName->setEnabled(chkBckgr->Checked());
    btnBrowse->setEnabled(chkBckgr->Checked());
}

void TfrmSettings::btnBrowseClick()
{
    if (OpenDialog->Execute(this))
        wavName->setText(OpenDialog->FileName);
}

void TfrmSettings::SpeedButton1Click()
{
    if (OpenExt->Execute(this))
        ExterText->setText(OpenExt->FileName);
}

// Records the choice without translating anything; TranslateForms runs from FormCreate.
void TfrmSettings::ComboLngChange()
{
    // Another language: its file, or back to English when none is chosen.
    if (ComboLng->ItemIndex() == 1) {
        // A chosen file replaces LanguageFile. Leaving the file dialog without one selects
        // English, even if a language file was in force before, and FormDestroy then stores
        // "English".
        if (OpenLng->Execute(this))
            LanguageFile = OpenLng->FileName;
        else
            ComboLng->setItemIndex(0);
    }
    // The change takes effect at the next start.
    plat::dialogs().showMessage(this, MsgRestart);
}

void TfrmSettings::edDelayKeyPress(QChar& key) { digitsOnly(key); }

// With no sign or decimal point to be typed, the text is a whole number or empty, and btnOKClick
// turns empty into 100.
void TfrmSettings::Edit1KeyPress(QChar& key) { digitsOnly(key); }

// Sets the two globals back to their start values. The controls, the settings file and the path
// given to setSettingsFileName stay as they are.
void resetSettingsDialog()
{
    PrintScalePercent = 100;
    LanguageFile = English;
}
