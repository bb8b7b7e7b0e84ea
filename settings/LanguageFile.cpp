// The language files: the texts of the main window, the effects dialog, the collection
// editor, the settings dialog and the message texts, read once at start-up.
#include "settings/SettingsDialog.h"

#include "effects/EffectsDialog.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Hint.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Menus.h"
#include "platform/controls/RadioButton.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolBar.h"
#include "platform/system/DisplayText.h"
#include "platform/system/Files.h"
#include "platform/controls/ValueListEditor.h"
#include "viewer/CollectionEditor.h"
#include "viewer/MainWindow.h"

#include <initializer_list>

namespace {

// The section that holds all the texts. Its keys are plain decimal numbers, so an entry reads
// 5=Exit.
const QString Translation = QStringLiteral("Translation");

// The numbered keys a language file may give.
constexpr int LastKey = 111;

// True when the file's bytes are valid UTF-8 (or carry a UTF-16 byte-order mark, which
// the INI reader decodes itself); a missing or unreadable file has none.
bool readsAsUtf8(const QByteArray& bytes)
{
    // The byte-order marks are tested apart because 0xFF and 0xFE cannot occur in UTF-8: a UTF-16
    // file would otherwise count as Windows-1252 and its decoded texts would be converted a second
    // time. An empty array is valid UTF-8 and so gives true.
    return bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff") || bytes.isValidUtf8();
}

// A bare name means a file beside the program: "German.GLN" becomes programDir() + "/German.GLN".
// A name with a slash is taken as it stands, so a relative one goes by the working directory. An
// empty name stays empty rather than turning into the path of the program's folder.
QString resolved(const QString& fileName)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')))
        return fileName;
    return plat::programDir() + QLatin1Char('/') + fileName;
}

} // namespace

// Fetches the texts of keys 1 to LastKey at once and settles the encoding for the file as a whole,
// so Text is a plain map lookup that does not touch the file again.
TLanguageFile::TLanguageFile(const QString& fileName)
{
    // One reading of the file serves every key.
    const plat::TIniFile ini = plat::TIniFile::ReadOnce(resolved(fileName));
    // Judged on the raw bytes, as the decoded texts no longer show which encoding they came from.
    // One byte sequence that is not UTF-8, such as a lone 0xE9 for "é", makes the whole file
    // Windows-1252; a pure ASCII file counts as UTF-8, which gives the same letters.
    m_windows1252 = !readsAsUtf8(ini.Contents());
    QStringList keys;
    for (int key = 1; key <= LastKey; ++key)
        keys << QString::number(key);
    // Just the numbers in keys are asked for. A text numbered above LastKey stays out of m_texts,
    // and Text would answer it with the default, so LastKey has to grow along with the highest
    // number in use.
    m_texts = ini.ReadValues(Translation, keys);
}

// Gives the text of one key, or def when m_texts has no entry for it. Callers pass the English
// text as def, so a file that covers part of the keys gives a mix of both languages instead of
// blank captions.
QString TLanguageFile::Text(int key, const QString& def) const
{
    const auto found = m_texts.constFind(QString::number(key));
    // The test is for a missing entry, not for an empty one: an entry that is present but empty is
    // returned as the empty text.
    if (found == m_texts.cend())
        return def;
    // The reader has already decoded the text, so for a Windows-1252 file it is turned back into
    // bytes and decoded again. This relies on encodeText giving back the bytes that the reader
    // started from.
    return m_windows1252 ? plat::fromWindows1252(plat::encodeText(*found)) : *found;
}

// Puts the texts of the chosen language on the forms and into the Msg strings. FormCreate calls it
// last, once LanguageFile is read; frmMain, frmEffects and frmNewCollection must exist by then, as
// their controls are written to without a test.
void TfrmSettings::TranslateForms()
{
    // For English the captions set by the layouts stay as they are. There is no way back from a
    // translation at run time, which is why a change of language waits for the next start.
    if (LanguageFile == English)
        return;
    const TLanguageFile file(LanguageFile);

    // A main-window key: the captions of some menu items, the hints of some items and
    // of some tool buttons.
    using plat::TMenuItem;
    // Looks a key up once and hands the text to three groups: items that take it as caption, items
    // that take it as hint, and buttons that take it as hint. The text is returned for callers
    // that need it elsewhere too, as with key 91.
    auto menu = [&](int key, const char* def, std::initializer_list<TMenuItem*> captions,
                    std::initializer_list<TMenuItem*> hints = {},
                    std::initializer_list<QWidget*> buttonHints = {}) {
        const QString t = file.Text(key, def);
        for (TMenuItem* item : captions)
            item->setCaption(t);
        for (TMenuItem* item : hints)
            item->setHint(t);
        for (QWidget* button : buttonHints)
            plat::setHint(button, t);
        return t;
    };
    TfrmMain* m = frmMain;

    menu(1, "File", {m->mnuMain});
    menu(2, "New Collection...", {m->mnuNew}, {m->mnuNew}, {m->ToolButton2});
    menu(3, "Open Collection...", {m->mnuOpen}, {m->mnuOpen}, {m->ToolButton1});
    menu(4, "Add / Delete Image...", {m->mnuAdd, m->AddDeleteimage1}, {m->mnuAdd, m->AddDeleteimage1}, {m->btnAdd});
    menu(5, "Exit", {m->Exit1}, {m->Exit1});
    menu(6, "Image", {m->mnuImage});
    // Where caption and hint differ, an item takes two keys: 7 captions both Undo items, then 8
    // gives the same items and butUndo their hint. The empty braces in the second call leave the
    // captions alone.
    menu(7, "Undo", {m->mnuUndo, m->mnuUndo1});
    menu(8, "Undo last effect", {}, {m->mnuUndo, m->mnuUndo1}, {m->butUndo});
    menu(9, "Rotate Left", {m->mnuRotateLeft, m->RotateLeft2});
    menu(10, "Rotate Image Left", {}, {m->mnuRotateLeft, m->RotateLeft2}, {m->btnLeft});
    menu(11, "Rotate Right", {m->mnuRotateRight, m->RotateRight1});
    menu(12, "Rotate Right", {}, {m->mnuRotateRight, m->RotateRight1}, {m->btnRight});
    // Same English text as key 11, but a key of its own, so a translation can word the hint
    // differently from the caption.
    menu(13, "Effects...", {m->mnuEffects, m->mnuEffects1});
    menu(14, "Add effects to image(s)", {}, {m->mnuEffects, m->mnuEffects1}, {m->btnEffect});
    menu(15, "View", {m->mnuImgView, m->mnuImgView1});
    menu(16, "Change view mode", {}, {m->mnuImgView, m->mnuImgView1}, {m->btnImgView});
    // The view modes appear as three items each, and one key serves them all as caption and hint.
    // An item added for a mode has to join both lists.
    menu(17, "As Is", {m->AsIs1, m->mnuAsIs, m->AsIs2}, {m->AsIs1, m->mnuAsIs, m->AsIs2});
    menu(18, "Proportional", {m->Proportional1, m->Proportional2, m->Proportional3},
         {m->Proportional1, m->Proportional2, m->Proportional3});
    menu(19, "Stretch", {m->Stretch1, m->Stretch2, m->Stretch3}, {m->Stretch1, m->Stretch2, m->Stretch3});
    menu(20, "Full Screen", {m->mnuFullScreen1, m->mnuFullScreen2, m->mnuFullScreen3},
         {m->mnuFullScreen1, m->mnuFullScreen2, m->mnuFullScreen3});
    menu(21, "Options", {m->Options1});
    menu(22, "Main image follows cursor", {m->mnuFollows});
    menu(23, "Main Image follows the Up and Down events", {}, {m->mnuFollows}, {m->btnFollow});
    menu(24, "Start / Stop Slide Show", {m->mnuSlideShow}, {m->mnuSlideShow}, {m->btnSlideShow});
    menu(25, "Show / Hide comments window", {m->mnuComments}, {m->mnuComments});
    menu(26, "Settings...", {m->mnuSettings});
    menu(27, "Program settings", {}, {m->mnuSettings}, {m->btnSettings});
    menu(28, "Help", {m->mnuHelp});
    menu(29, "Help", {m->mnuHelp1});
    menu(30, "About", {m->mnuAbout});

    TfrmEffects* effects = frmEffects;
    effects->setCaption(file.Text(31, "Image Effects..."));
    effects->CheckAll->setText(file.Text(32, "Apply for all images in collection"));
    // The rows are addressed by position, so their order in ListEffects has to match keys 33 to
    // 35.
    effects->ListEffects->item(0)->setText(file.Text(33, "Brightness & Contrast"));
    effects->ListEffects->item(1)->setText(file.Text(34, "Saturation"));
    // The first tab takes the text of the third list item.
    effects->ListEffects->item(2)->setText(file.Text(35, "Effects"));
    // Read back from the list item, which therefore has to be set first.
    effects->TabControl1->setTabText(0, effects->ListEffects->item(2)->text());
    effects->TabControl1->setTabText(1, file.Text(36, "Other"));
    effects->chkEmboss->setText(file.Text(37, "Emboss"));
    effects->Label4->setCaption(file.Text(38, "Pixelate:"));
    effects->Label5->setCaption(file.Text(39, "Split Blur:"));
    effects->Label6->setCaption(file.Text(40, "Gaussian Blur:"));
    effects->Label7->setCaption(file.Text(41, "Anti Aliasing:"));
    effects->Label8->setCaption(file.Text(42, "Tracing:"));
    effects->rPosterize->setText(file.Text(43, "Posterize:"));
    effects->rSolorize->setText(file.Text(44, "Solorize:"));
    effects->Label9->setCaption(file.Text(45, "Noise:"));
    effects->Label3->setCaption(file.Text(46, "Saturation:"));
    effects->Label2->setCaption(file.Text(47, "Brightness:"));
    effects->Label1->setCaption(file.Text(48, "Contrast:"));
    effects->btnClose->setText(file.Text(49, "Cancel"));
    // The Msg strings belong to no control: they are kept for messages shown later, as
    // ComboLngChange does with MsgRestart.
    MsgNewCollection = file.Text(50, "Create New Collection...");

    TfrmNewCollection* editor = frmNewCollection;
    editor->btnClose->setText(file.Text(52, "Close"));
    editor->btnDel->setText(file.Text(53, "&Delete"));
    editor->btnAdd->setText(file.Text(54, "&Add..."));
    // Held in a local because setTitleCaptions takes both column titles in one call.
    const QString fileName = file.Text(55, "File name");
    editor->ValueListEditor1->setTitleCaptions(fileName, file.Text(56, "Comment"));

    // The settings dialog's title is the caption of its menu item.
    setCaption(m->mnuSettings->Caption());
    // The names without a prefix are this dialog's own controls: Label5 below is the language
    // label, not the effects->Label5 set above. The tab numbers follow the order in which
    // createLayout adds the tabs.
    TabControl1->setTabText(0, file.Text(57, "Main"));
    TabControl1->setTabText(1, file.Text(58, "Slide Show"));
    Label5->setCaption(file.Text(59, "Language"));
    // The "&" marks the letter that works as the button's Alt shortcut, so a translation picks its
    // own letter.
    SpeedButton2->setText(file.Text(60, "   &Comment's label font"));
    Label4->setCaption(file.Text(61, "Comment's window transparency:"));
    GroupBox1->setTitle(file.Text(62, "Comments"));
    GroupBox2->setTitle(file.Text(63, "Colors"));
    Label2->setCaption(file.Text(64, "Previews panel background:"));
    Label3->setCaption(file.Text(65, "Main image background:"));
    Label1->setCaption(file.Text(66, "Slide show delay, seconds:"));
    chkAuto->setText(file.Text(67, "Automatically switch to the Full Screen mode when slide show starts"));
    chkBckgr->setText(file.Text(68, "Play background sound (WAV):"));

    MsgImage = file.Text(70, "Image:");
    MsgMinOneImage = file.Text(71, "Collection must contains as minimum one image");
    // The find group box takes the caption of its button.
    editor->btnGo->setText(file.Text(72, "Find"));
    // Taken from the button, so it has to follow the line that sets btnGo.
    editor->GroupBox1->setTitle(editor->btnGo->text());
    MsgRestart = file.Text(73, "You need to restart program to apply language change");
    MsgAddDelete = file.Text(74, "Add / Delete Image");
    menu(75, "Zoom In", {m->mnuZoomIn, m->mnuZoomIn1});
    menu(76, "Zoom Out", {m->mnuZoomOut, m->mnuZoomOut1});
    menu(77, "Original Size", {m->mnuOriginalSize, m->mnuOriginalSize1});
    menu(78, "Add a frame...", {m->mnuLayer, m->mnuLayer1}, {m->mnuLayer, m->mnuLayer1}, {m->btnLayer});

    // One key serves the menu item, the tool button's hint and the third tab of this dialog, hence
    // the use of the returned text.
    const QString print = menu(91, "Print", {m->mnuPrint}, {m->mnuPrint}, {m->btnPrint});
    TabControl1->setTabText(2, print);
    Label6->setCaption(file.Text(92, "Print scale"));
    menu(93, "Open with external program", {m->mnuExt}, {m->mnuExt});
    MsgPressOK = file.Text(94, "Press OK after closing external program");
    Label8->setCaption(file.Text(95, "External program"));

    menu(97, "Edit", {m->mnuEdit});
    menu(98, "Copy", {m->mnuCopy}, {m->mnuCopy});
    chkFrames->setText(file.Text(99, "Print frames"));

    chkAudio->setText(file.Text(101, "Show Audo Comment buttons"));
    menu(102, "Comment", {m->mnuComment});
    menu(103, "Record / Stop record audio", {m->mnuRec});
    menu(104, "Play / Pause audio", {m->mnuPlay});
    menu(105, "Delete audio", {m->mnurecdel});
    chkAutoCom->setText(file.Text(106, "Automatically play audio comment"));

    GroupBox5->setTitle(file.Text(109, "Other"));
    chkSaveImg->setText(file.Text(110, "Save images with frame"));
    menu(111, "Save selected image as...", {m->mnuSaveImg});
}
