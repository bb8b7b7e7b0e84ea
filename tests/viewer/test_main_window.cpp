/*
 * Drives the main window of a picture viewer through Qt Test: its layout, the reading of
 * collection files, the strip of picture slots, view modes, zoom, dragging, menus, help and text
 * encodings. A test writes pictures and a .glr file into one temporary folder, starts the program
 * through a ViewerRun and acts on it by handler calls, clicks or key events. It then reads the
 * outcome from frmMain and from globals such as ImageCount and FileList. Dialogs are answered in
 * advance with run.answer, and what the program asked or reported is gathered in run.dialogs. The
 * folder outlives the single test while the ViewerRun does not, so file names must not collide
 * between tests.
 */
#include "ViewerFixture.h"

#include "platform/controls/Label.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ValueListEditor.h"
#include "viewer/CollectionEditor.h"
#include "platform/controls/FileDialogs.h"
#include "platform/controls/Hint.h"
#include "platform/controls/Timer.h"
#include "platform/system/Application.h"
#include "effects/EffectsDialog.h"
#include "settings/SettingsDialog.h"
#include "viewer/AboutBox.h"
#include "viewer/CommentWindow.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTextDocument>
#include <QToolTip>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries "path^comment^" with CR LF, as the editor writes them.
QByteArray lines(const QStringList& paths, const QStringList& comments)
{
    // Works on bytes and not on a QString, because path and comment go through different encoders:
    // encodeName for names in the file system, encodeText for comment text.
    QByteArray out;
    // A comments list shorter than paths is allowed: value() gives an empty string past the end,
    // so paths {a, b} with comments {x} produce a^x^ and b^^.
    for (int i = 0; i < paths.size(); ++i)
        out += plat::encodeName(paths[i]) + '^' + plat::encodeText(comments.value(i)) + "^\r\n";
    return out;
}

// Reads the item's own flag, not that of the menus around it. An item can report true inside a
// disabled menu, as AsIs1 does at the start while mnuImgView is off.
bool enabled(plat::TMenuItem* i) { return i->Enabled(); }

} // namespace

// Qt Test runs the private slots in the order of declaration; a slot named like a test plus _data
// supplies its rows. QVERIFY and QCOMPARE return from the function they stand in at the first
// failure, so later checks may rely on earlier ones.
class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Gives a name inside the shared folder without creating anything, so it also serves for files
    // that must not exist, such as missing.bmp.
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // Creates the file and returns its path, so a call can stand straight inside the list given to
    // lines(). The default 40 x 30 leads to zoom steps of 4 and 3.
    QString picture(const QString& name, int w = 40, int h = 30)
    {
        const QString p = path(name);
        writePicture(p, w, h);
        return p;
    }
    // Takes raw bytes, which lets a test write what lines() does not produce: a lone LF, a Ctrl+Z
    // in the middle or a line without carets.
    QString collection(const QString& name, const QByteArray& content)
    {
        const QString p = path(name);
        writeBytes(p, content);
        return p;
    }
    // n pictures a1.bmp ... an.bmp with comments c1 ... cn.
    QString numbered(const QString& name, int n, int w = 40, int h = 30)
    {
        // The sizes grow with the number: with the default width of 40, name-1.bmp is 41 wide and
        // name-4.bmp 44. A test can therefore tell from a slot's picture width which entry was
        // loaded into it.
        return writeCollection(path(name + QStringLiteral(".glr")), writeNumberedPictures(m_dir.path(), name, n, ".bmp", w, h));
    }
    // Pictures name-1.bmp ... of 21 x 11, 22 x 12, ... with the comments given, as bytes.
    QString commented(const QString& name, const QList<QByteArray>& comments)
    {
        // The number of comments decides the number of pictures, so the two lists have equal
        // length. Comments are bytes so that a test can use text that is not valid UTF-8.
        const QStringList pictures = writeNumberedPictures(m_dir.path(), name, int(comments.size()), ".bmp", 20, 10);
        return writeCollection(path(name + QStringLiteral(".glr")), pictures, comments);
    }
    // The path is given as the answer to the Open dialog, so a call leaves one more request in
    // run.dialogs. The request counts checked in the tests include it.
    void open(ViewerRun& run, const QString& glr)
    {
        run.open(glr);
    }

    // The text a tool tip shows, as plain text.
    static QString shownToolTip(QWidget* control)
    {
        // This is the event Qt sends when the mouse rests on a widget, so the tip comes up without
        // waiting for the hover delay.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(control, &help);
        QCoreApplication::processEvents();
        // QTipLabel is a private class of Qt, which is why it is looked for by class name among
        // the top-level windows. A hidden tip may still exist, so visibility is asked too.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) {
                // Reads a rich text tip as the user sees it, with the markup applied. If a hint
                // <b>x</b> were shown as rich text, the result would be x, and a comparison with
                // the raw hint would fail.
                QTextDocument document;
                const QString text = w->property("text").toString();
                if (Qt::mightBeRichText(text))
                    document.setHtml(text);
                else
                    document.setPlainText(text);
                return document.toPlainText();
            }
        // A null string means that no visible tip was found; a test that expects text then fails
        // at its comparison.
        return QString();
    }

private slots:
    // Runs before the tests. If it fails, Qt Test does not run them, which keeps them from writing
    // into a folder that could not be made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // ---- Layout and start state -------------------------------------------------------

    void menuItemsAsLaidOut_data()
    {
        // Captions and hints are compared to the last character, so the trailing blanks in some of
        // them are part of the expected text and must not be trimmed. The enabled column is the
        // item's own flag: BMP1 is true although its parent mnuSaveImg is off at the start.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("enabled");
        // The name doubles as the row's label, so a failure report names the menu item. Names have
        // to be unique, which is why one command appears as AsIs1, mnuAsIs and AsIs2 in the three
        // menus.
        auto row = [](const char* n, const char* c, const char* s, const char* h, bool e) {
            QTest::newRow(n) << QString(n) << QString(c) << QString(s) << QString(h) << e;
        };
        row("mnuMain", "&File", "", "", true);
        row("mnuNew", "New Collection...", "Ctrl+N", "Create New Collection...", true);
        row("mnuOpen", "&Open Collection...", "Ctrl+O", "Open Collection...", true);
        row("mnuSaveImg", "Save selected image as...", "", "", false);
        row("BMP1", "BMP", "", "", true);
        row("JPG1", "JPG", "", "", true);
        row("mnuAdd", "Add / Delete image...", "Ins", "Add / Delete image...", false);
        row("mnuPrint", "Print", "Ctrl+P", "Print", false);
        row("Exit1", "&Exit", "F10", "Exit", true);
        row("mnuEdit", "Edit", "", "", false);
        row("mnuUndo", "Undo", "Ctrl+Z", "Undo last effect", false);
        row("mnuCopy", "Copy", "Ctrl+C", "", true);
        row("mnuImage", "&Image", "", "", false);
        row("mnuZoomIn", "Zoom In", "F11", "", false);
        row("mnuZoomOut", "Zoom Out", "F12", "", false);
        row("mnuOriginalSize", "Original Size", "Ctrl+F11", "", false);
        row("mnuRotateLeft", "Rotate Left", "Ctrl+L", "Rotate Image Left", false);
        row("mnuRotateRight", "Rotate Right", "Ctrl+R", "Rotate Image Right", false);
        row("mnuEffects", "&Effects...            ", "Ctrl+E", "Add effects to image(s)", true);
        row("mnuExt", "Open with external program", "Ctrl+X", "", false);
        row("mnuImgView", "View", "", "Change view mode", false);
        row("AsIs1", "&As Is", "F2", "As Is", true);
        row("Proportional2", "&Proportional    ", "F3", "Proportional     ", true);
        row("Stretch1", "Stret&ch", "F4", "Stretch", true);
        row("mnuFullScreen1", "Full &Screen", "Ctrl+S", "Full Screen", true);
        row("Options1", "&Options", "", "", true);
        row("mnuFollows", "&Main image follows cursor", "Ctrl+M", "Main Image follows the Up and Down events", true);
        row("mnuSlideShow", "Start / Stop S&lide Show", "F5", "Start / Stop Slide Show", false);
        row("mnuLayer", "Add a frame...", "Ctrl+F", "Add a frame...", false);
        row("mnuComment", "Comment", "", "", false);
        row("mnuPlay", "Play / Pause audio", "Ctrl+F1", "", false);
        row("mnuRec", "Record / Stop record audio", "Ctrl+F2", "", true);
        row("mnurecdel", "Delete audio", "Ctrl+F3", "", false);
        row("mnuComments", "Show / Hide comments window", "F6", "Show / Hide comments window", false);
        row("mnuSettings", "Set&tings...", "Ctrl+T", "Program settings", true);
        row("mnuHelp", "&Help", "", "", true);
        row("mnuHelp1", "Help         ", "F1", "", true);
        row("mnuOnline", "Gavrel Lumerama On-Line", "", "", true);
        row("mnuAbout", "About...", "", "", true);
        // Drop-down of the View button
        row("mnuAsIs", "&As Is", "F2", "As Is", true);
        row("Proportional1", "&Proportional     ", "F3", "Proportional     ", true);
        row("Stretch3", "&Stretch", "F4", "Stretch", true);
        row("mnuFullScreen2", "&Full Screen", "Ctrl+S", "Full Screen", true);
        // Right-click menu
        row("mnuUndo1", "Undo", "Ctrl+Z", "Undo last effect", false);
        row("mnuZoomIn1", "Zoom In", "F11", "", false);
        row("mnuZoomOut1", "Zoom Out", "F12", "", false);
        row("mnuOriginalSize1", "Original Size", "Ctrl+F11", "", false);
        row("RotateLeft2", "Rotate Left", "Ctrl+L", "", false);
        row("RotateRight1", "Rotate Right", "Ctrl+R", "", false);
        row("mnuEffects1", "Effects...            ", "Ctrl+E", "Add effects to image(s)", false);
        row("mnuLayer1", "Add a frame...", "Ctrl+F", "", false);
        row("mnuImgView1", "View", "", "Change view mode", false);
        row("AsIs2", "&As Is", "F2", "As Is", true);
        row("Proportional3", "&Proportional    ", "F3", "Proportional    ", true);
        row("Stretch2", "Stret&ch", "F4", "Stretch", true);
        row("mnuFullScreen3", "Full &Screen", "Ctrl+S", "Full Screen", true);
        row("AddDeleteimage1", "Add / Delete image...", "Ins", "Add / Delete image or comment", false);
    }
    void menuItemsAsLaidOut()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(QString, hint);
        QFETCH(bool, enabled);
        // A new window is started for each row, so the flags are those of the start state, with no
        // collection open.
        ViewerRun run;
        auto* item = frmMain->findChild<plat::TMenuItem*>(name);
        QVERIFY(item);
        QCOMPARE(item->Caption(), caption);
        // Going through QKeySequence gives portable text such as Ctrl+F11, whatever the system
        // language. An item without a shortcut gives an empty string and matches the empty column.
        QCOMPARE(QKeySequence(item->ShortCut()).toString(), shortcut);
        QCOMPARE(item->Hint(), hint);
        QCOMPARE(item->Enabled(), enabled);
        QCOMPARE(item->action()->objectName(), name);
    }

    void menuOrderAndSeparators()
    {
        ViewerRun run;
        // Turns one menu level into a list of object names with a dash for a separator, so a
        // single comparison checks order, grouping and completeness. A submenu appears as one
        // name, and its items are compared in a call of their own.
        auto names = [](plat::TMenuItem* m) {
            QStringList out;
            for (plat::TMenuItem* i : m->items())
                out << (i->kind() == plat::TMenuItem::Separator ? QStringLiteral("-") : i->objectName());
            return out;
        };
        QCOMPARE(names(frmMain->MainMenu1->Items()),
                 QStringList({"mnuMain", "mnuEdit", "mnuImage", "Options1", "mnuHelp"}));
        QCOMPARE(names(frmMain->mnuMain), QStringList({"mnuNew", "mnuOpen", "-", "mnuSaveImg", "-",
                                                       "mnuAdd", "-", "mnuPrint", "-", "Exit1"}));
        QCOMPARE(names(frmMain->mnuImage),
                 QStringList({"mnuZoomIn", "mnuZoomOut", "mnuOriginalSize", "-", "mnuRotateLeft",
                              "mnuRotateRight", "-", "mnuEffects", "mnuExt", "-", "mnuImgView"}));
        QCOMPARE(names(frmMain->mnuImgView),
                 QStringList({"AsIs1", "Proportional2", "Stretch1", "-", "mnuFullScreen1"}));
        QCOMPARE(names(frmMain->Options1), QStringList({"mnuFollows", "mnuSlideShow", "mnuLayer", "-",
                                                        "mnuComment", "mnuSettings"}));
        QCOMPARE(names(frmMain->mnuComment),
                 QStringList({"mnuPlay", "mnuRec", "mnurecdel", "-", "mnuComments"}));
        QCOMPARE(names(frmMain->mnuHelp), QStringList({"mnuHelp1", "mnuOnline", "-", "mnuAbout"}));
        QCOMPARE(names(frmMain->ImgStyle->Items()),
                 QStringList({"mnuAsIs", "Proportional1", "Stretch3", "-", "mnuFullScreen2"}));
        QCOMPARE(names(frmMain->PopupMenu1->Items()),
                 QStringList({"mnuUndo1", "-", "mnuZoomIn1", "mnuZoomOut1", "mnuOriginalSize1", "-",
                              "RotateLeft2", "RotateRight1", "-", "mnuEffects1", "mnuLayer1", "-",
                              "mnuImgView1", "-", "AddDeleteimage1"}));
        QCOMPARE(names(frmMain->mnuImgView1),
                 QStringList({"AsIs2", "Proportional3", "Stretch2", "-", "mnuFullScreen3"}));
        QCOMPARE(frmMain->mnuZoomIn->ImageIndex(), 15);
        QCOMPARE(frmMain->mnuZoomOut->ImageIndex(), 14);
        QCOMPARE(frmMain->mnuImgView->ImageIndex(), 12);
    }

    void toolButtonsAsLaidOut_data()
    {
        // The item column names the menu item that the button is tied to. Their flags can differ:
        // btnEffect is off at the start, while mnuEffects itself is on inside the disabled Image
        // menu.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("enabled");
        auto row = [](const char* n, const char* h, const char* i, bool e) {
            QTest::newRow(n) << QString(n) << QString(h) << QString(i) << e;
        };
        row("ToolButton2", "Create New Collection...", "mnuNew", true);
        row("ToolButton1", "Open Collection...", "mnuOpen", true);
        row("btnAdd", "Add / Delete image...", "mnuAdd", false);
        row("btnPrint", "Print", "mnuPrint", false);
        row("btnSettings", "Program settings", "mnuSettings", true);
        row("btnSlideShow", "Start / Stop Slide Show", "mnuSlideShow", false);
        row("btnLeft", "Rotate Image Left", "mnuRotateLeft", false);
        row("btnRight", "Rotate Image Right", "mnuRotateRight", false);
        row("btnEffect", "Add effects to image(s)", "mnuEffects", false);
        row("btnLayer", "Add a frame...", "mnuLayer", false);
        row("butUndo", "Undo last effect", "mnuUndo", false);
        row("btnFollow", "Main Image follows the Up and Down events", "mnuFollows", true);
        row("btnImgView", "Change view mode", "mnuImgView", false);
        row("btnAbout", "", "mnuHelp1", true);
    }
    void toolButtonsAsLaidOut()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QFETCH(QString, item);
        QFETCH(bool, enabled);
        ViewerRun run;
        auto* b = frmMain->findChild<plat::TToolButton*>(name);
        QVERIFY(b);
        QCOMPARE(b->toolTip(), hint);
        QVERIFY(b->MenuItem());
        QCOMPARE(b->MenuItem()->objectName(), item);
        QCOMPARE(b->isEnabled(), enabled);
        // The picture is compared with the one of the tied item and not with a number, so changed
        // icons need no change here as long as button and item agree.
        QCOMPARE(b->ImageIndex(), b->MenuItem()->ImageIndex());
    }

    void controlsAsLaidOut()
    {
        ViewerRun run;
        // The rectangles are relative to the parent, as geometry() gives them. A button such as
        // btnPlay is therefore measured inside the control that holds it, not inside the window.
        struct Place {
            const char* name;
            QRect rect;
        };
        // Client 730 x 535, outer 738 x 581: panel 451 high.
        const Place places[] = {
            {"BtnUp", {2, 9, 161, 16}},         {"Panel1", {2, 32, 161, 451}},
            {"BtnDown", {2, 483, 161, 16}},     {"ToolBar1", {171, 2, 734, 40}},
            {"pnButtons", {618, 0, 116, 38}},   {"btnPlay", {42, 8, 22, 22}},
            {"btnRec", {66, 8, 22, 22}},        {"btnRecDel", {90, 8, 22, 22}},
            {"BordShape", {168, 48, 562, 451}}, {"imgLayer", {0, 0, 0, 0}},   // Image1's size
            {"Image1", {0, 0, 0, 0}},
            {"LabelComent", {0, 499, 730, 19}}, {"StatusBar", {0, 518, 730, 17}},
            {"bitUndo", {568, 32, 33, 33}},     {"Image2", {656, 48, 25, 25}},
            {"Image3", {656, 80, 25, 25}},      {"ShapeCur", {6, 6, 149, 149}},
            {"ShapeCur1", {7, 7, 147, 147}},
        };
        // The heights hang together: the panel is the outer height less 130, 581 - 130 = 451, and
        // the Down button follows at 451 + 32 = 483. The view box is as high as the panel and 738
        // - 176 = 562 wide. The comment line ends at 499 + 19 = 518, where the status bar begins,
        // and that ends at 518 + 17 = 535, the client height.
        QCOMPARE(frmMain->outerWidth(), 738);
        QCOMPARE(frmMain->outerHeight(), 581);
        QCOMPARE(frmMain->Client->size(), QSize(730, 535));
        for (const Place& p : places) {
            auto* w = frmMain->findChild<QWidget*>(QLatin1String(p.name));
            QVERIFY2(w, p.name);
            QCOMPARE(w->geometry(), p.rect);
        }
        QCOMPARE(frmMain->windowTitle(), QStringLiteral("Gavrel Lumerama 2007"));
        QCOMPARE(frmMain->BtnUp->toolTip(), QStringLiteral("Key Up or Backspace"));
        QCOMPARE(frmMain->BtnDown->toolTip(), QStringLiteral("Key Down or Space"));
        QVERIFY(!frmMain->BtnUp->isEnabled() && !frmMain->BtnDown->isEnabled());
        QVERIFY(!frmMain->btnPlay->isEnabled() && !frmMain->btnRec->isEnabled()
                && !frmMain->btnRecDel->isEnabled());
        // The two selection frames lie around slot 1, which is at 8, 8 and 145 square. ShapeCur
        // starts 2 pixels outside it and is 149 wide; ShapeCur1 starts 1 pixel outside and is 147
        // wide. Both are hidden as long as there is no entry to select.
        QVERIFY(frmMain->ShapeCur->isHidden() && frmMain->ShapeCur1->isHidden());
        QVERIFY(frmMain->imgLayer->isHidden() && frmMain->bitUndo->isHidden());
        QCOMPARE(frmMain->ShapeCur->PenColor(), plat::rgbColor(0, 128, 0));
        QCOMPARE(frmMain->ShapeCur1->PenColor(), plat::rgbColor(192, 220, 192));
        QVERIFY(frmMain->Image1->AutoSize() && frmMain->Image1->Center());
        QVERIFY(!frmMain->Image1->Stretch() && !frmMain->Image1->Proportional());
        QVERIFY(frmMain->imgLayer->Stretch() && frmMain->imgLayer->Transparent());
        QCOMPARE(frmMain->TimerSlide->Interval(), 5000);
        QVERIFY(!frmMain->TimerSlide->Enabled());
        QCOMPARE(frmMain->OpenDialog1->Filter, QStringLiteral("Gavrel Lumerama Files (*.GLR)|*.glr"));
        QVERIFY(frmMain->OpenDialog1->DefaultExt.isEmpty());
        QCOMPARE(frmMain->SaveDialogBMP->Filter, QStringLiteral("BMP|*.BMP"));
        QCOMPARE(frmMain->SaveDialogJPG->Filter, QStringLiteral("JPG|*.JPG"));
        QCOMPARE(frmMain->StatusBar->panelCount(), 3);
        QCOMPARE(frmMain->StatusBar->panelWidth(0), 163);
        QCOMPARE(frmMain->StatusBar->panelWidth(1), 80);
        QCOMPARE(frmMain->StatusBar->panelWidth(2), 300);
        QCOMPARE(CurrentSlot, 1);
        QCOMPARE(int(frmMain->Cursor()), 1);
        QCOMPARE(frmMain->cursor().shape(), Qt::ArrowCursor);
        QVERIFY(!FollowCursor && !frmMain->mnuFollows->Checked() && !frmMain->btnFollow->Down());
        QCOMPARE(MsgTitle, QStringLiteral("Gavrel Lumerama 2007"));
        QCOMPARE(MsgImage, QStringLiteral("Image: "));
        QCOMPARE(MsgNewCollection, QStringLiteral("Create New Collection..."));
        QCOMPARE(MsgAddDelete, QStringLiteral("Add / Delete Image..."));
        QCOMPARE(MsgMinOneImage, QStringLiteral("Collection must contains as minimum one image"));
        QCOMPARE(MsgPressOK, QStringLiteral("Press OK after closing external program"));
        QCOMPARE(MsgRestart, QStringLiteral("You need to restart program to apply language change"));
        QVERIFY(frmMain->acceptDrops());
    }

    void slotsFollowTheWindowHeight_data()
    {
        // The slot counts agree with one slot for each full 130 of panel height, capped at ten:
        // 270 gives 2, 520 gives 4, 1300 gives 10, and 1430, which would give 11, stays at 10.
        QTest::addColumn<int>("outerHeight");
        QTest::addColumn<int>("panelHeight");
        QTest::addColumn<int>("slotCount");
        QTest::newRow("smallest") << 400 << 270 << 2;
        QTest::newRow("650") << 650 << 520 << 4;
        QTest::newRow("eight slots") << 1170 << 1040 << 8;
        QTest::newRow("ten") << 1430 << 1300 << 10;
        QTest::newRow("1430 panel, capped") << 1560 << 1430 << 10;
        QTest::newRow("very tall, capped") << 2200 << 2070 << 10;
    }
    void slotsFollowTheWindowHeight()
    {
        QFETCH(int, outerHeight);
        QFETCH(int, panelHeight);
        QFETCH(int, slotCount);
        ViewerRun run;
        ViewerRun::setOuterHeight(outerHeight);
        QCOMPARE(frmMain->outerHeight(), outerHeight);
        QCOMPARE(frmMain->Panel1->height(), panelHeight);
        // The panel starts at y 32, so the Down button sits directly under it at any height.
        QCOMPARE(frmMain->BtnDown->y(), panelHeight + 32);
        QCOMPARE(frmMain->BordShape->height(), panelHeight);
        QCOMPARE(SlotCount, slotCount);
        // Walks up to ten, the largest slot number, and not just to slotCount, so that slots
        // beyond the count are shown to be gone both from the Img array and from the panel's
        // children. Slot numbers start at 1.
        for (int k = 1; k <= 10; ++k) {
            plat::TImage* slot = frmMain->Img[size_t(k)];
            auto* byName = frmMain->Panel1->findChild<plat::TImage*>(QStringLiteral("Img%1").arg(k));
            if (k > slotCount) {
                QVERIFY(!slot);
                QVERIFY(!byName);
                continue;
            }
            QVERIFY(slot);
            QCOMPARE(byName, slot);
            // Slots are 145 square and 153 apart, which leaves 8 pixels between them: slot 1 is at
            // y 8, slot 2 at 161, slot 3 at 314.
            QCOMPARE(slot->geometry(), QRect(8, 8 + 153 * (k - 1), 145, 145));
            QVERIFY(!slot->isEnabled());
            QVERIFY(slot->picture().empty());
            QVERIFY(slot->Stretch() && slot->Proportional() && slot->Center());
        }
    }

    void slotPictureFitsAndCentres()
    {
        ViewerRun run;
        const QString glr = collection("fit.glr", lines({picture("wide.bmp", 290, 100), picture("tall.bmp", 20, 60)},
                                                      {"wide", "tall"}));
        open(run, glr);
        // 290 x 100 is halved to 145 x 50; the 95 free rows put it at y 47. 20 x 60 grows by 145 /
        // 60 to a width of 48; the 97 free columns put it at x 48. Both offsets are rounded down.
        QCOMPARE(frmMain->Img[1]->destRect(), QRect(0, 47, 145, 50));   // scaled down
        QCOMPARE(frmMain->Img[2]->destRect(), QRect(48, 0, 48, 145));   // scaled up
        QCOMPARE(slotHint(1), QStringLiteral("wide"));
    }

    // ---- Opening -----------------------------------------------------------------------

    void openReadsTheLineRules()
    {
        ViewerRun run;
        // Of the seven lines written below, two name files that do not exist, so five entries
        // remain. Picture b is 50 wide, which later proves that slot 2 holds the second entry and
        // not the dropped second line.
        const QString a = picture("r-a.bmp", 40, 30), b = picture("r-b.jpg", 50, 20),
                      c = picture("r-c.bmp", 10, 10), caret = picture("r-d.bmp", 12, 12);
        QByteArray text;
        text += plat::encodeName(a) + "^first comment^ignored tail\r\n";       // text after 2nd ^
        text += plat::encodeName(path("missing.bmp")) + "^gone^\r\n";          // missing picture
        text += plat::encodeName(b) + "^^\n";                                  // empty comment, lone LF
        text += plat::encodeName(caret) + "^x^y^\r\n";                         // only two fields count
        // The path ends at the first caret, so this line asks for a file named r-d, which does not
        // exist, and is dropped. The next line is cut the same way, but r-d.bmp exists, so it
        // becomes an entry with the comment .old.bmp.
        text += plat::encodeName(path("r-d")) + "^x.bmp^cut^\r\n";             // "^" in the path: missing
        text += plat::encodeName(caret) + "^.old.bmp^^\r\n";                  // cut where a file exists
        text += plat::encodeName(c) + "^ last ^";                              // no line break at the end
        const QString glr = collection("rules.glr", text);
        open(run, glr);

        QCOMPARE(ImageCount, 5);
        QCOMPARE(EntryPath(1), a);
        QCOMPARE(EntryComment(1), QStringLiteral("first comment"));
        // Both lists keep the caret that ended the field, while EntryPath and EntryComment leave
        // it off. Entries count from 1, so element 0 stays empty.
        QCOMPARE(FileList[1], a + QLatin1Char('^'));
        QCOMPARE(CommentList[1], QStringLiteral("first comment^"));
        QCOMPARE(EntryPath(2), b);
        QCOMPARE(EntryComment(2), QString());
        QCOMPARE(EntryPath(3), caret);
        QCOMPARE(EntryComment(3), QStringLiteral("x"));
        QCOMPARE(EntryPath(4), caret);
        QCOMPARE(EntryComment(4), QStringLiteral(".old.bmp"));
        QCOMPARE(EntryPath(5), c);
        QCOMPARE(EntryComment(5), QStringLiteral(" last "));
        QVERIFY(FileList[0].isEmpty());
        // Slots: 3 in the layout's window
        QCOMPARE(SlotCount, 3);
        QCOMPARE(slotHint(1), QStringLiteral("first comment"));
        QCOMPARE(slotHint(2), QString());
        QCOMPARE(slotHint(3), QStringLiteral("x"));
        QCOMPARE(frmMain->Img[2]->picture().width(), 50);
        for (int k = 1; k <= 3; ++k)
            QVERIFY(frmMain->Img[size_t(k)]->isEnabled());
        // Window
        QCOMPARE(frmMain->windowTitle(), QStringLiteral("Gavrel Lumerama 2007 - ") + glr);
        QCOMPARE(panel(1), QStringLiteral("Image: 1 / 5"));
        QCOMPARE(panel(2), a);
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("first comment"));
        QCOMPARE(frmMain->Image1->size(), QSize(40, 30));
        QCOMPARE(frmMain->imgLayer->size(), QSize(40, 30));
        QVERIFY(ViewAsIs && !ViewStretch && !ViewProportional);
        // A zoom step is a tenth of the picture's size: 40 / 10 and 30 / 10.
        QCOMPARE(ZoomStepX, 4);
        QCOMPARE(ZoomStepY, 3);
        // Entry 1 has nothing above it, so stepping up is off, while five entries leave room to
        // step down.
        QVERIFY(frmMain->BtnDown->isEnabled() && !frmMain->BtnUp->isEnabled());
        QVERIFY(frmMain->ShapeCur->isVisible() && frmMain->ShapeCur1->isVisible());
        QCOMPARE(frmMain->ShapeCur->y(), 6);
        QCOMPARE(frmMain->ShapeCur1->y(), 7);
        // The editor's list holds the entries without their terminators.
        plat::TValueListEditor* list = frmNewCollection->ValueListEditor1;
        QCOMPARE(list->Count(), 5);
        QCOMPARE(list->Keys(2), b);
        QCOMPARE(list->Values(5), QStringLiteral(" last "));
        // The commands that need a collection
        for (plat::TMenuItem* i : {frmMain->mnuImage, frmMain->mnuImgView, frmMain->mnuSlideShow,
                                   frmMain->mnuComments, frmMain->mnuZoomIn, frmMain->mnuEdit,
                                   frmMain->mnuAdd, frmMain->mnuComment, frmMain->mnuRec,
                                   frmMain->mnuSaveImg, frmMain->mnuZoomIn1, frmMain->AddDeleteimage1,
                                   frmMain->mnuEffects1, frmMain->mnuImgView1})
            QVERIFY2(enabled(i), qPrintable(i->objectName()));
        // The element type is spelled out because the pointers have different classes, from which
        // a bare braced list could not deduce one.
        for (QWidget* w : std::initializer_list<QWidget*>{frmMain->btnEffect, frmMain->btnAdd, frmMain->btnImgView,
                                                          frmMain->btnSlideShow, frmMain->btnPrint,
                                                          frmMain->btnRec})
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
        // Undo stays off although the Edit menu is on, since no effect has been applied to the
        // picture just opened.
        QVERIFY(!frmMain->mnuUndo->Enabled() && !frmMain->mnuUndo1->Enabled() && !frmMain->butUndo->isEnabled());
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    void ctrlZEndsTheFileAndTheExtraElementStays()
    {
        ViewerRun run;
        const QString a = picture("z-a.bmp"), b = picture("z-b.bmp");
        // One good line, one line whose picture is missing, then Ctrl+Z and another good line.
        // Reading stops at the Ctrl+Z, so b does not become an entry although its file exists.
        QByteArray text = lines({a}, {"one"}) + plat::encodeName(path("z-gone.bmp")) + "^lost^\r\n";
        const QString glr = collection("z.glr", text + '\x1a' + lines({b}, {"after end"}));
        open(run, glr);
        // ImageCount is the number to loop over, not the size of the list: FileList has three
        // elements here, the unused element 0, the one entry and the fields left over from the
        // dropped line.
        QCOMPARE(ImageCount, 1);
        // The missing last line's fields stay in the element after the last entry.
        QCOMPARE(FileList.size(), 3);
        QCOMPARE(FileList[2], path("z-gone.bmp") + QLatin1Char('^'));
        QCOMPARE(CommentList[2], QStringLiteral("lost^"));
        QVERIFY(!frmMain->BtnDown->isEnabled());   // one entry cannot be stepped
        QVERIFY(!frmMain->Img[2]->isEnabled());
    }

    void linesWithFewerThanTwoCarets()
    {
        ViewerRun run;
        const QString a = picture("f-a.bmp"), b = picture("f-b.bmp");
        QByteArray text = plat::encodeName(a) + "\r\n"           // no "^": the whole line is the path
                          + "\r\n"                              // empty line: no file, dropped
                          + plat::encodeName(b) + "^half comment\r\n";
        open(run, collection("few.glr", text));
        QCOMPARE(ImageCount, 2);
        // A line without a caret still yields a terminated pair: the path gets its caret and the
        // comment becomes a lone caret. Both entries therefore have a last character to strip.
        QCOMPARE(FileList[1], a + QLatin1Char('^'));
        QCOMPARE(CommentList[1], QStringLiteral("^"));
        QCOMPARE(FileList[2], b + QLatin1Char('^'));
        QCOMPARE(CommentList[2], QStringLiteral("half comment^"));
    }

    void bytesOfPathsAndCommentsAreKept()
    {
        ViewerRun run;
        // Latin-1 bytes that are no UTF-8: the name must reach the file system unchanged.
        const QByteArray rawName = QByteArray("pic-\xe9t\xe9.bmp");
        // decodeName and encodeName must be exact inverses for bytes that are not valid UTF-8.
        // Otherwise the picture would be looked up under another name and its line would be
        // dropped.
        const QString name = plat::decodeName(rawName);
        const QString pic = picture(name);
        const QByteArray comment("caf\xe9 \xff");
        QByteArray text = plat::encodeName(pic) + '^' + comment + "^\r\n";
        open(run, collection("bytes.glr", text));
        QCOMPARE(ImageCount, 1);
        QCOMPARE(plat::encodeName(EntryPath(1)), plat::encodeName(m_dir.path()) + '/' + rawName);
        QCOMPARE(plat::encodeText(EntryComment(1)), comment);
        QVERIFY(frmMain->Img[1]->isEnabled());
        // Removed by hand, as the temporary folder's own cleanup may not be able to name a file
        // with these bytes.
        plat::deleteFile(pic);
    }

    void smallerCollectionAfterALargerOne()
    {
        ViewerRun run;
        open(run, numbered("large", 5));
        QCOMPARE(ImageCount, 5);
        const QString small = collection("small.glr", lines({picture("s1.bmp", 17, 13)}, {"only"}));
        open(run, small);
        QCOMPARE(ImageCount, 1);
        // Two elements are the unused one at 0 and the single entry, so the five earlier entries
        // were cut away and not just overwritten at the front.
        QCOMPARE(FileList.size(), 2);
        QCOMPARE(slotHint(1), QStringLiteral("only"));
        // The slot controls stay, but picture, hint and enabled flag are cleared. A slot left
        // enabled would offer an entry that the new collection does not have.
        for (int k = 2; k <= SlotCount; ++k) {
            QVERIFY(!frmMain->Img[size_t(k)]->isEnabled());
            QVERIFY(frmMain->Img[size_t(k)]->picture().empty());
            QCOMPARE(slotHint(k), QString());
        }
        QCOMPARE(panel(1), QStringLiteral("Image: 1 / 1"));
        QCOMPARE(frmNewCollection->ValueListEditor1->Count(), 1);
        QCOMPARE(frmMain->Image1->size(), QSize(17, 13));
        QVERIFY(!frmMain->BtnDown->isEnabled());
    }

    void cancelReadsTheOpenCollectionAgain()
    {
        ViewerRun run;
        const QString glr = numbered("cancel", 3);
        // No collection yet: cancel changes nothing but empties the editor's list.
        frmNewCollection->ValueListEditor1->InsertRow("k", "v", true);
        // std::nullopt answers the next dialog with Cancel, a path answers it with that file. The
        // answer has to be queued before the click, because the click runs the dialog to its end.
        run.answer(std::nullopt);
        ViewerRun::click(frmMain->mnuOpen);
        QCOMPARE(frmNewCollection->ValueListEditor1->Count(), 0);
        QVERIFY(CollectionFile.isEmpty());
        QVERIFY(!frmMain->mnuImage->Enabled());
        QCOMPARE(frmMain->windowTitle(), QStringLiteral("Gavrel Lumerama 2007"));

        open(run, glr);
        frmMain->Stretch1Click();
        // Switched on by hand, so that the check below shows the second read turning it off.
        frmMain->mnuUndo->setEnabled(true);
        writePicture(path("cancel-1.bmp"), 60, 50);   // changed on disk meanwhile
        run.answer(std::nullopt);
        ViewerRun::click(frmMain->mnuOpen);
        QCOMPARE(CollectionFile, glr);
        QCOMPARE(ImageCount, 3);
        QVERIFY(ViewAsIs);
        QCOMPARE(frmMain->Image1->size(), QSize(60, 50));
        // The steps follow the picture as it is on disk now, 60 / 10, and no longer the 41 / 10 of
        // the first read.
        QCOMPARE(ZoomStepX, 6);
        QVERIFY(!frmMain->mnuUndo->Enabled());
        // Three dialogs: the first cancel, the Open and the second cancel. Reading the open
        // collection again asks nothing by itself.
        QCOMPARE(run.dialogs->requests.size(), 3u);
        QCOMPARE(run.dialogs->requests.back().filter, QStringLiteral("Gavrel Lumerama Files (*.GLR)|*.glr"));
    }

    void missingCollectionFile()
    {
        ViewerRun run;
        const QString missing = path("nowhere.glr");
        open(run, missing);
        QCOMPARE(run.dialogs->errors, QStringList({"File not found: " + missing}));
        // The name is kept although the read failed. The cancelled Open below therefore reads the
        // same file again, which accounts for the second error.
        QCOMPARE(CollectionFile, missing);
        QVERIFY(!frmMain->mnuImage->Enabled());
        QVERIFY(!frmMain->btnEffect->isEnabled());
        // The next Open shows its dialog again.
        run.answer(std::nullopt);
        ViewerRun::click(frmMain->mnuOpen);
        QCOMPARE(run.dialogs->requests.size(), 2u);
        QCOMPARE(run.dialogs->errors.size(), 2);
    }

    void missingCollectionWhileOneIsShown()
    {
        ViewerRun run;
        open(run, numbered("shown", 5));
        QCOMPARE(ImageCount, 5);
        open(run, path("gone.glr"));
        QCOMPARE(run.dialogs->errors, QStringList({"File not found: " + path("gone.glr")}));
        // Nothing of the old strip stays behind a command.
        QCOMPARE(ImageCount, 0);
        for (int k = 1; k <= SlotCount; ++k)
            QVERIFY(!frmMain->Img[size_t(k)]->isEnabled());
        QVERIFY(frmMain->Image1->picture().empty());
        QVERIFY(!frmMain->mnuImage->Enabled() && !frmMain->mnuAdd->Enabled());
        QVERIFY(!frmMain->BtnDown->isEnabled() && frmMain->ShapeCur->isHidden());
        // The title loses the collection's name here. A collection that exists but has no entry
        // keeps its name in the title, as collectionWithoutAnEntry checks.
        QCOMPARE(frmMain->windowTitle(), QStringLiteral("Gavrel Lumerama 2007"));
        QCOMPARE(panel(1), QString());
    }

    // A picture of the first entries that cannot be loaded: its message names the file,
    // the whole collection is read, its slot is empty and the commands are there.
    void badPictureAmongTheFirstSlots()
    {
        ViewerRun run;
        const QString bad = path("b-bad.bmp");
        // The content begins with BM like a real bitmap and goes on with plain text, so neither
        // the file's presence nor its extension gives it away; the error comes from loading it.
        writeBytes(bad, QByteArray("BM this is no bitmap"));
        QStringList paths{picture("b-a.bmp", 30, 20), bad};
        // Widths are 40 + i, so entry 3 is 43 wide and entry 14 is 54, the two values looked for
        // below.
        for (int i = 3; i <= 14; ++i)
            paths << picture(QStringLiteral("b-%1.bmp").arg(i), 40 + i, 30);
        QStringList comments{"a", "bad"};
        for (int i = 3; i <= 14; ++i)
            comments << QStringLiteral("c%1").arg(i);
        open(run, collection("bad.glr", lines(paths, comments)));
        QCOMPARE(run.dialogs->errors, QStringList({"Bitmap image is not valid: " + bad}));
        QCOMPARE(ImageCount, 14);
        QCOMPARE(panel(1), QStringLiteral("Image: 1 / 14"));
        QCOMPARE(frmNewCollection->ValueListEditor1->Count(), 14);
        // Slot 2 carries its own entry's hint and no picture; slot 3 shows entry 3.
        QCOMPARE(slotHint(2), QStringLiteral("bad"));
        QVERIFY(!frmMain->Img[2]->picture().graphic());
        QCOMPARE(slotHint(3), QStringLiteral("c3"));
        QCOMPARE(frmMain->Img[3]->picture().width(), 43);
        QCOMPARE(frmMain->Image1->size(), QSize(30, 20));
        // The commands are enabled as after a good Open.
        QVERIFY(frmMain->mnuImage->Enabled() && frmMain->mnuAdd->Enabled() && frmMain->btnEffect->isEnabled());
        QVERIFY(frmMain->ShapeCur->isVisible() && frmMain->BtnDown->isEnabled());
        // The later entries are reachable.
        for (int i = 0; i < 13; ++i)
            QTest::keyClick(frmMain, Qt::Key_Down);
        // The sum of both is the number of the selected entry: thirteen steps down from entry 1
        // reach entry 14, although the strip has far fewer slots.
        QCOMPARE(TopIndex + CurrentSlot, 14);
        QCOMPARE(frmMain->Img[size_t(CurrentSlot)]->picture().width(), 54);
        // Still the one error from opening: stepping past the bad entry reports nothing more.
        QCOMPARE(run.dialogs->errors.size(), 1);

        // A picture of a kind the loader does not know, alone in its collection.
        const QString unknown = picture("b-u.bmp");
        // The rename changes just the extension; the content is still a bitmap. The message shows
        // that the extension decides the kind of picture, and the entry counts because the file
        // exists.
        QFile::rename(unknown, path("b-u.png"));
        open(run, collection("unknown.glr", lines({path("b-u.png")}, {"png"})));
        QCOMPARE(run.dialogs->errors.last(), "Unknown picture file extension (.png): " + path("b-u.png"));
        QCOMPARE(ImageCount, 1);
        QCOMPARE(slotHint(1), QStringLiteral("png"));
        QVERIFY(frmMain->Image1->picture().empty());
        QCOMPARE(frmMain->windowTitle(), "Gavrel Lumerama 2007 - " + path("unknown.glr"));
    }

    void collectionWithoutAnEntry()
    {
        ViewerRun run;
        open(run, numbered("before", 2));
        // The one line's picture is missing but its audio comment exists.
        writeBytes(path("ghost.wav"), "RIFF");
        const QString glr = collection("empty.glr", lines({path("ghost.bmp")}, {"ghost"}));
        open(run, glr);
        QCOMPARE(ImageCount, 0);
        QCOMPARE(frmMain->windowTitle(), QStringLiteral("Gavrel Lumerama 2007 - ") + glr);
        QCOMPARE(panel(1), QString());
        QCOMPARE(panel(2), QString());
        QCOMPARE(frmMain->LabelComent->Caption(), QString());
        QVERIFY(frmMain->Image1->picture().empty());
        // The audio file beside the missing picture does exist, so these two would be on if the
        // dropped line's fields were taken for entry 1.
        QVERIFY(!frmMain->btnPlay->isEnabled() && !frmMain->mnuPlay->Enabled());
        for (plat::TMenuItem* i : {frmMain->mnuImage, frmMain->mnuEdit, frmMain->mnuAdd, frmMain->mnuPrint,
                                   frmMain->mnuSlideShow, frmMain->mnuComment, frmMain->mnuSaveImg,
                                   frmMain->mnuEffects1, frmMain->AddDeleteimage1})
            QVERIFY2(!i->Enabled(), qPrintable(i->objectName()));
        QVERIFY(!frmMain->btnEffect->isEnabled() && !frmMain->btnRec->isEnabled());
        QVERIFY(!frmMain->ShapeCur->isVisible());
        // An empty file too
        open(run, collection("zero.glr", QByteArray()));
        // A file of zero bytes is treated like one whose lines were all dropped: no entries and no
        // error message.
        QCOMPARE(ImageCount, 0);
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    void audioControlsFollowEntryOne()
    {
        ViewerRun run;
        const QString a = picture("au-a.bmp"), b = picture("au-b.jpeg");
        writeBytes(path("au-b.jpeg").chopped(5) + ".wav", "RIFF");   // "au-b..wav"? no: au-b.wav
        open(run, collection("au1.glr", lines({a, b}, {"a", "b"})));
        QVERIFY(!frmMain->btnPlay->isEnabled() && !frmMain->mnurecdel->Enabled());
        // The expected name is the picture's name with four characters cut and .wav added. For
        // ghost.bmp that is ghost.wav; for au-b.jpeg the dot stays, so the result is au-b..wav,
        // and the au-b.wav written above is a different file.
        QCOMPARE(AudioCommentFile(b), path("au-b..wav"));
        writeBytes(path("au-b..wav"), "RIFF");
        open(run, collection("au2.glr", lines({b, a}, {"b", "a"})));
        // The same two pictures in the other order: b is now entry 1 and its audio file exists, so
        // play and delete come on.
        for (QWidget* w : std::initializer_list<QWidget*>{frmMain->btnPlay, frmMain->btnRecDel})
            QVERIFY(w->isEnabled());
        QVERIFY(frmMain->mnuPlay->Enabled() && frmMain->mnurecdel->Enabled());
    }

    void commandLineOpen_data()
    {
        // A path with a blank arrives as two parameters when it is not quoted, and the program has
        // to join them again with one blank. DIR is replaced by the temporary folder in the test,
        // so the rows need no real path.
        QTest::addColumn<QStringList>("params");
        QTest::newRow("unquoted, split at the blank") << QStringList({"DIR/my", "coll.glr"});
        QTest::newRow("quoted, one parameter") << QStringList({"DIR/my coll.glr"});
    }
    void commandLineOpen()
    {
        QFETCH(QStringList, params);
        const QString glr = path("my coll.glr");
        writeBytes(glr, lines({picture("cl.bmp", 21, 11)}, {"from the command line"}));
        for (QString& p : params)
            p.replace("DIR", m_dir.path());
        // The second argument keeps the window from being shown, so the state after start-up can
        // be read before showMain().
        ViewerRun run(params, false);
        // Read before the window is shown.
        QCOMPARE(CollectionFile, glr);
        QCOMPARE(ImageCount, 1);
        // This flag lets the start-up read go past the Open dialog. It has to be off again
        // afterwards, or the next Open would not ask for a file.
        QVERIFY(!SkipOpenDialog);
        QCOMPARE(frmMain->windowTitle(), QStringLiteral("Gavrel Lumerama 2007 - ") + glr);
        run.showMain();
        QCOMPARE(panel(1), QStringLiteral("Image: 1 / 1"));
        QCOMPARE(frmMain->Image1->size(), QSize(21, 11));
        QVERIFY(run.dialogs->requests.empty());
    }

    void commandLineOpenOfAMissingFile()
    {
        ViewerRun run({path("no such.glr")});
        QCOMPARE(run.dialogs->errors, QStringList({"File not found: " + path("no such.glr")}));
        QVERIFY(!frmMain->mnuImage->Enabled());
        QVERIFY(!SkipOpenDialog);
        QVERIFY(frmSettings);   // start-up went on
        run.answer(std::nullopt);
        ViewerRun::click(frmMain->mnuOpen);
        // One request in total: the start-up read asked nothing, and the Open after it did ask in
        // spite of the failed read.
        QCOMPARE(run.dialogs->requests.size(), 1u);
    }

    void dropOpensTheFirstFileIfACollection()
    {
        ViewerRun run;
        // The upper-case name shows that the test for the extension ignores case.
        const QString glr = path("DROP.GLR");
        writeBytes(glr, lines({picture("d1.bmp")}, {"dropped"}));
        const QString jpg = picture("d.jpg");
        // A picture does nothing; a collection after it does not count.
        QVERIFY(!frmMain->WMDropFiles({jpg, glr}));
        QVERIFY(CollectionFile.isEmpty());
        QVERIFY(!OpenDropped);
        // True means that the drop was taken as a collection. The first file decides, so the
        // picture behind it changes nothing.
        QVERIFY(frmMain->WMDropFiles({glr, jpg}));
        QCOMPARE(CollectionFile, glr);
        QCOMPARE(ImageCount, 1);
        // Like SkipOpenDialog, this flag must not outlive the read it was set for, or the next
        // Open would go without its dialog.
        QVERIFY(!OpenDropped);
        QVERIFY(run.dialogs->requests.empty());

        // Through Qt's drag and drop, with a name that is no UTF-8.
        const QString raw = plat::decodeName(plat::encodeName(m_dir.path()) + "/dr\xf6p.glr");
        writeBytes(raw, lines({picture("d2.bmp")}, {"second"}));
        QMimeData mime;
        // The URL is built from percent-encoded bytes, so the single byte F6 arrives as it is and
        // not as the two bytes that UTF-8 uses for that letter. The slash is excluded from the
        // encoding to keep the folders apart.
        QUrl url = QUrl::fromEncoded("file://" + plat::encodeName(m_dir.path()).toPercentEncoding("/") + "/dr%F6p.glr");
        mime.setUrls({url});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frmMain, &enter);
        // Qt delivers a drop to a widget that has accepted the drag, so the enter event is sent
        // and checked first.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frmMain, &drop);
        QVERIFY2(run.dialogs->errors.isEmpty(), qPrintable(run.dialogs->errors.join("|")));
        QCOMPARE(plat::encodeName(CollectionFile), plat::encodeName(raw));
        QCOMPARE(slotHint(1), QStringLiteral("second"));
        plat::deleteFile(raw);   // a name the temporary folder's cleanup cannot spell
        // A missing dropped collection reports and leaves the next Open its dialog.
        QMimeData gone;
        gone.setUrls({QUrl::fromLocalFile(path("gone.glr"))});
        QDragEnterEvent enter2(QPoint(300, 300), Qt::CopyAction, &gone, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frmMain, &enter2);
        QDropEvent drop2(QPointF(300, 300), Qt::CopyAction, &gone, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frmMain, &drop2);
        QCOMPARE(run.dialogs->errors, QStringList({"File not found: " + path("gone.glr")}));
        QVERIFY(!OpenDropped);
    }

    // ---- Layout pass --------------------------------------------------------------------

    void resizeReloadsTheStrip()
    {
        ViewerRun run;
        open(run, numbered("grow", 4));
        QCOMPARE(SlotCount, 3);
        // Grow to five slots: slot 4 shows entry 4, slot 5 stays empty.
        ViewerRun::setOuterHeight(130 + 5 * 130);
        // An outer height of 780 less 130 leaves a panel of 650, and 650 / 130 gives five slots
        // for four entries.
        QCOMPARE(SlotCount, 5);
        QVERIFY(frmMain->Img[4]->isEnabled());
        QCOMPARE(slotHint(4), QStringLiteral("c4"));
        QCOMPARE(frmMain->Img[4]->picture().width(), 44);
        QVERIFY(!frmMain->Img[5]->isEnabled());
        QCOMPARE(CurrentSlot, 1);
        QCOMPARE(frmMain->BordShape->width(), frmMain->outerWidth() - 176);
        QCOMPARE(ZoomStepX, frmMain->Image1->width() / 10);
        // Shrink: slots beyond go, the selection returns to slot 1.
        frmMain->Stretch1Click();
        ViewerRun::setOuterHeight(400);
        QCOMPARE(SlotCount, 2);
        QVERIFY(!frmMain->Img[3] && !frmMain->Img[4] && !frmMain->Img[5]);
        // The controls beyond the new count are gone, not just hidden: neither the array nor a
        // search of the panel finds them.
        QVERIFY(!frmMain->Panel1->findChild<QWidget*>("Img3"));
        QCOMPARE(frmMain->ShapeCur->y(), 6);
        QVERIFY(frmMain->BtnDown->isEnabled());
        // In Stretch the picture takes the new size; the zoom steps follow it.
        QCOMPARE(frmMain->Image1->size(), QSize(frmMain->outerWidth() - 176, 270));
        QCOMPARE(ZoomStepX, (frmMain->outerWidth() - 176) / 10);
        // A resize in Stretch gives the picture the whole box height of 270, so the step is 27.
        // After a view command the picture is 2 smaller than the box, as viewModes checks; a tenth
        // of 268 would be 26.
        QCOMPARE(ZoomStepY, 27);
        QCOMPARE(frmMain->imgLayer->size(), frmMain->Image1->size());
        QCOMPARE(panel(1), QStringLiteral("Image: 1 / 4"));
    }

    void resizeWithAnUnreadablePicture()
    {
        ViewerRun run;
        const QString glr = numbered("unread", 3);
        open(run, glr);
        // Removed after the collection was read, so the entry still counts and the loss shows when
        // the resize loads the strip again.
        QFile::remove(path("unread-2.bmp"));
        frmMain->mnuZoomInClick();
        // The zoom makes the size differ from that of a fresh load: 41 x 31 with steps of 4 and 3
        // becomes 45 x 34. If the resize stopped at the unreadable picture, the overlay would keep
        // this size.
        const QSize zoomed = frmMain->Image1->size();
        ViewerRun::setOuterHeight(700);
        QCOMPARE(run.dialogs->errors, QStringList({"File not found: " + path("unread-2.bmp")}));
        // The pass went on: slot 2 is empty with its own hint, slot 3 was reloaded, the
        // frame follows the main picture.
        QVERIFY(!frmMain->Img[2]->picture().graphic());
        QCOMPARE(slotHint(2), QStringLiteral("c2"));
        QCOMPARE(frmMain->Img[3]->picture().width(), 43);
        QVERIFY(frmMain->Img[3]->isEnabled());
        // An outer height of 700 leaves a panel of 570 and so four slots; the fourth has no entry
        // among three and stays off.
        QVERIFY(!frmMain->Img[4]->isEnabled());
        QCOMPARE(frmMain->imgLayer->size(), frmMain->Image1->size());
        QVERIFY(frmMain->imgLayer->size() != zoomed);
    }

    // ---- Main view ------------------------------------------------------------------------

    void viewModes()
    {
        ViewerRun run;
        open(run, collection("modes.glr", lines({picture("m.bmp", 400, 300)}, {"m"})));
        const QSize box = frmMain->BordShape->size();
        // The steps run in order on one window, so each mode is entered from the one before. The
        // three mode flags exclude one another, and scroll bars belong to As Is, since the other
        // two modes fit the picture into the box.
        struct Step {
            const char* what;
            std::function<void()> run;
            QSize size;
            bool asIs, stretch, proportional, bars;
        };
        // The main menu, the drop-down and the pop-up menu have handlers of their own for the same
        // command, so the table mixes them.
        const Step steps[] = {
            {"stretch", [] { frmMain->Stretch1Click(); }, box - QSize(2, 2), false, true, false, false},
            {"as is", [] { frmMain->AsIs1Click(); }, {400, 300}, true, false, false, true},
            {"proportional", [] { frmMain->Proportional3Click(); }, box - QSize(2, 2), false, false, true, false},
            {"drop-down as is", [] { frmMain->mnuAsIsClick(); }, {400, 300}, true, false, false, true},
            {"pop-up stretch", [] { frmMain->Stretch2Click(); }, box - QSize(2, 2), false, true, false, false},
            {"original size", [] { frmMain->mnuOriginalSize1Click(); }, {400, 300}, true, false, false, true},
        };
        for (const Step& s : steps) {
            s.run();
            // The label goes into the failure report, which otherwise would not tell which round
            // of the loop failed.
            QVERIFY2(frmMain->Image1->size() == s.size, s.what);
            QCOMPARE(frmMain->imgLayer->size(), frmMain->Image1->size());
            QCOMPARE(ViewAsIs, s.asIs);
            QCOMPARE(ViewStretch, s.stretch);
            QCOMPARE(ViewProportional, s.proportional);
            QCOMPARE(frmMain->BordShape->HorzScrollBar().Visible(), s.bars);
            QCOMPARE(frmMain->BordShape->VertScrollBar().Visible(), s.bars);
        }
        frmMain->Proportional2Click();
        // 400 x 300 fitted into the box less 2, centred.
        const QSize area = box - QSize(2, 2);
        const QRect fit = frmMain->Image1->destRect();
        // In the start layout the box is 562 x 451 and the area 560 x 449. The width is the limit:
        // 560 / 400 is 1.4, so the picture becomes 560 x 420, and 560 * 300 equals 420 * 400. The
        // tolerance of 400 lets the height be one pixel off through rounding.
        QVERIFY(fit.width() == area.width() || fit.height() == area.height());
        QVERIFY(qAbs(fit.width() * 300 - fit.height() * 400) <= 400);
        QCOMPARE(fit.center().x(), QRect(QPoint(0, 0), area).center().x());
    }

    void zoomIsLinearWithAFloor()
    {
        ViewerRun run;
        open(run, collection("zoom.glr", lines({picture("z.jpg", 400, 300)}, {"z"})));
        QCOMPARE(ZoomStepX, 40);
        QCOMPARE(ZoomStepY, 30);
        frmMain->mnuZoomInClick();
        frmMain->mnuZoomIn1Click();
        // Two steps of 40 x 30 simply add up, 400 + 80 and 300 + 60. Growing by a tenth of the
        // current size would give 484 x 363 instead.
        QCOMPARE(frmMain->Image1->size(), QSize(480, 360));
        QCOMPARE(frmMain->imgLayer->size(), QSize(480, 360));
        // Zooming sets the size of the control itself, so AutoSize has to be off, or the control
        // would go back to the picture's own size. Stretch makes the picture fill the new size.
        QVERIFY(!frmMain->Image1->Center() && frmMain->Image1->Stretch() && !frmMain->Image1->AutoSize());
        QVERIFY(ViewAsIs);
        frmMain->mnuOriginalSizeClick();
        QCOMPARE(frmMain->Image1->size(), QSize(400, 300));
        QVERIFY(frmMain->BordShape->HorzScrollBar().Visible());
        // Zoom Out down to the floor: heights 300, 270, ... 30, then 0 since 30 >= 20.
        for (int h = 300; h >= 30; h -= 30) {
            QCOMPARE(frmMain->Image1->height(), h);
            frmMain->mnuZoomOutClick();
        }
        // The floor looks at the height before the step. At 30 the step of 30 is still allowed and
        // leads to 0; at 0 it is refused, so the height does not become negative.
        QCOMPARE(frmMain->Image1->height(), 0);
        frmMain->mnuZoomOut1Click();
        QCOMPARE(frmMain->Image1->height(), 0);   // below 20: nothing
        // From Stretch, zoom returns to As Is first and adds the steps taken there.
        frmMain->Stretch1Click();
        // Set after the change to Stretch, to values that differ from a tenth of the picture. The
        // result, 400 + 10 by 300 + 1, shows that going back to As Is restores the size but leaves
        // the steps alone; steps worked out anew would give 440 x 330.
        ZoomStepX = 10;
        ZoomStepY = 1;
        frmMain->mnuZoomInClick();
        QVERIFY(ViewAsIs);
        QCOMPARE(frmMain->Image1->size(), QSize(410, 301));
    }

    void zoomOutFloorIsTestedBeforeTheStep_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("after");
        QTest::newRow("19: nothing") << 19 << 19;
        QTest::newRow("20: one step") << 20 << 15;
    }
    void zoomOutFloorIsTestedBeforeTheStep()
    {
        QFETCH(int, height);
        QFETCH(int, after);
        ViewerRun run;
        open(run, collection("floor.glr", lines({picture("fl.bmp", 50, height)}, {"f"})));
        // Replaces the step derived from the height, which would be 1 or 2 for these pictures, so
        // that both rows use the same step.
        ZoomStepY = 5;
        frmMain->mnuZoomOutClick();
        QCOMPARE(frmMain->Image1->height(), after);
    }

    void fullScreenOnAndOff()
    {
        ViewerRun run;
        open(run, numbered("full", 3));
        const QRect normal = frmMain->geometry();
        frmMain->mnuFullScreen2Click();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsNone);
        QVERIFY(frmMain->ToolBar1->isHidden());
        QVERIFY(frmMain->windowState() & Qt::WindowMaximized);
        QCOMPARE(frmMain->BordShape->pos(), QPoint(0, 0));
        QCOMPARE(frmMain->BordShape->width(), frmMain->outerWidth());
        // The box takes the whole width but leaves 56 at the bottom, so that it ends above the
        // comment line, as the next check asks.
        QCOMPARE(frmMain->BordShape->height(), frmMain->outerHeight() - 56);
        QVERIFY(frmMain->BordShape->geometry().bottom() < frmMain->LabelComent->y());
        QVERIFY(ViewProportional);
        QCOMPARE(frmMain->Image1->size(), frmMain->BordShape->size() - QSize(2, 2));
        QCOMPARE(frmMain->imgLayer->size(), frmMain->Image1->size());
        // Entering full screen switches following on, and the variable, the menu check and the
        // button change together. Leaving full screen does not switch it off again.
        QVERIFY(FollowCursor && frmMain->mnuFollows->Checked() && frmMain->btnFollow->Down());
        QCOMPARE(CurrentSlot, 1);

        frmMain->mnuFullScreen3Click();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
        QVERIFY(!frmMain->ToolBar1->isHidden());
        QCOMPARE(frmMain->geometry(), normal);
        // The box is back at 168, 48 with the outer width less 176, yet the mode that full screen
        // chose, Proportional, stays.
        QCOMPARE(frmMain->BordShape->geometry(),
                 QRect(168, 48, frmMain->outerWidth() - 176, frmMain->Panel1->height()));
        QVERIFY(ViewProportional);
        QVERIFY(FollowCursor);   // already on: left on
    }

    void fullScreenWithoutACollection()
    {
        ViewerRun run;
        // The handler is called directly because the shortcut would do nothing here: with no
        // collection the Image menu around the item is disabled.
        frmMain->mnuFullScreen1Click();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsNone);
        QVERIFY(FollowCursor);
        frmMain->mnuFullScreen1Click();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    void followCommand()
    {
        ViewerRun run;
        // Ctrl+M works without a collection, since the Options menu is on from the start. The
        // variable, the menu check and the button show one state and are compared together after
        // each toggle.
        QTest::keyClick(frmMain, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(FollowCursor && frmMain->mnuFollows->Checked() && frmMain->btnFollow->Down());
        QTest::keyClick(frmMain, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(!FollowCursor && !frmMain->mnuFollows->Checked() && !frmMain->btnFollow->Down());
        // The check button runs the command, then keeps itself down while on.
        QTest::mouseClick(frmMain->btnFollow, Qt::LeftButton);
        // A check button changes its own state when it is clicked, and the command changes it too.
        // If both changes simply added up, the button would end up released while following is on.
        QVERIFY(FollowCursor && frmMain->btnFollow->Down() && frmMain->mnuFollows->Checked());
        QTest::mouseClick(frmMain->btnFollow, Qt::LeftButton);
        QVERIFY(!FollowCursor && !frmMain->btnFollow->Down());
    }

    void dragScrolling()
    {
        ViewerRun run;
        // 1500 x 1200 is larger than the box, so both bars have room to move.
        open(run, collection("drag.glr", lines({picture("big.bmp", 1500, 1200)}, {"big"})));
        plat::TControlScrollBar& h = frmMain->BordShape->HorzScrollBar();
        plat::TControlScrollBar& v = frmMain->BordShape->VertScrollBar();
        h.setPosition(100);
        v.setPosition(100);
        QCOMPARE(h.Position(), 100);
        // A press of the right button does not start a drag, and moves without a drag are ignored.
        frmMain->Image1MouseDown(Qt::RightButton, 0, 0);
        QVERIFY(!Dragging);
        frmMain->Image1MouseMove(50, 50);
        QCOMPARE(h.Position(), 100);   // no drag, nothing moves
        frmMain->Image1MouseDown(Qt::LeftButton, 5, 5);
        QVERIFY(Dragging);
        // Qt returns null while no override cursor is set, so this line relies on the press above
        // having set one.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
        // Straight to the right: horizontal down by 2, vertical up by 2 on every move.
        LastX = 10;
        // The last position is set by hand so that the direction of the first move is known. A
        // move shifts a bar by 2 whatever its distance, so three moves to the right take 100 to
        // 94. An unchanged y does not count as moving down, so the vertical bar goes up by 2 each
        // time, to 106.
        LastY = 40;
        for (int x = 11; x <= 13; ++x)
            frmMain->Image1MouseMove(x, 40);
        QCOMPARE(h.Position(), 94);
        QCOMPARE(v.Position(), 106);
        // Down and right through the overlay's handlers
        frmMain->imgLayerMouseMove(20, 50);
        // 20 is to the right of 13 and 50 is below 40, so both bars go down by 2. The overlay's
        // handlers have to share Dragging and the last position with those of Image1 for a drag to
        // go on across both.
        QCOMPARE(h.Position(), 92);
        QCOMPARE(v.Position(), 104);
        // Beyond the picture's right edge moves the other way.
        frmMain->Image1MouseMove(1600, 60);
        // 1600 lies past the picture's width of 1500, where the bar goes up by 2 although the
        // mouse went right.
        QCOMPARE(h.Position(), 94);
        QCOMPARE(LastX, 1600);
        frmMain->imgLayerMouseUp(Qt::LeftButton, 0, 0);
        QVERIFY(!Dragging);
        // Override cursors form a stack in Qt, so the release has to take back what the press put
        // there; one left over would cover the whole application.
        QVERIFY(!QApplication::overrideCursor());
        // Limits of the box
        h.setPosition(1);
        // From 1, two moves beyond the right edge give 3 and then 5. With LastX back at 0, three
        // moves to the right give 3, 1 and 0, because the bar stops at its lower limit instead of
        // reaching -1.
        frmMain->Image1MouseDown(Qt::LeftButton, 0, 0);
        frmMain->Image1MouseMove(1700, 60);
        frmMain->Image1MouseMove(1800, 60);
        QCOMPARE(h.Position(), 5);
        LastX = 0;
        frmMain->Image1MouseMove(10, 60);
        frmMain->Image1MouseMove(20, 60);
        frmMain->Image1MouseMove(30, 60);
        QCOMPARE(h.Position(), 0);
        frmMain->Image1MouseUp(Qt::LeftButton, 0, 0);
        // In Stretch the bars are hidden and nothing moves.
        frmMain->Stretch1Click();
        QCOMPARE(h.Position(), 0);
        QCOMPARE(v.Position(), 0);
        frmMain->Image1MouseDown(Qt::LeftButton, 0, 0);
        frmMain->Image1MouseMove(0, 0);
        QCOMPARE(h.Position(), 0);
        QCOMPARE(v.Position(), 0);
        frmMain->Image1MouseUp(Qt::LeftButton, 0, 0);
    }

    void dragWithTheRealMouse()
    {
        ViewerRun run;
        open(run, collection("mouse.glr", lines({picture("big2.bmp", 1500, 1200)}, {"big"})));
        plat::TControlScrollBar& h = frmMain->BordShape->HorzScrollBar();
        h.setPosition(50);
        QTest::mousePress(frmMain->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QVERIFY(Dragging);
        // Built by hand, because a move during a drag has to report the left button as held while
        // no button changes. The 20 pixels to the right shift the bar by the fixed 2, from 50 to
        // 48.
        QMouseEvent move(QEvent::MouseMove, QPointF(120, 100), frmMain->Image1->mapToGlobal(QPointF(120, 100)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frmMain->Image1, &move);
        QCOMPARE(h.Position(), 48);
        QTest::mouseRelease(frmMain->Image1, Qt::LeftButton, Qt::NoModifier, QPoint(120, 100));
        QVERIFY(!Dragging);
    }

    // ---- Shortcuts and launchers ------------------------------------------------------------

    void disabledShortcutIsSwallowed()
    {
        ViewerRun run;
        open(run, collection("keys.glr", lines({picture("k.bmp", 100, 80)}, {"k"})));
        // Enabled: F11 zooms.
        QTest::keyClick(frmMain, Qt::Key_F11);
        // A tenth of 100 x 80 is added, 10 and 8.
        QCOMPARE(frmMain->Image1->size(), QSize(110, 88));
        // Disabled item: the key is taken and nothing happens.
        frmMain->mnuZoomIn->setEnabled(false);
        QTest::keyClick(frmMain, Qt::Key_F11);
        QCOMPARE(frmMain->Image1->size(), QSize(110, 88));
        // Enabled item inside a disabled menu: nothing either.
        frmMain->mnuZoomIn->setEnabled(true);
        // The item's own flag is on again, so it is the menu above it that blocks the key. A
        // handler that asked just the item's Enabled() would let the key through.
        frmMain->mnuImage->setEnabled(false);
        QTest::keyClick(frmMain, Qt::Key_F11);
        QCOMPARE(frmMain->Image1->size(), QSize(110, 88));
        // Ctrl+F11 is another shortcut: Original Size, inside the disabled menu too.
        QTest::keyClick(frmMain, Qt::Key_F11, Qt::ControlModifier);
        QCOMPARE(frmMain->Image1->size(), QSize(110, 88));
        frmMain->mnuImage->setEnabled(true);
        QTest::keyClick(frmMain, Qt::Key_F11, Qt::ControlModifier);
        QCOMPARE(frmMain->Image1->size(), QSize(100, 80));
        // Ctrl+S before a collection: in the disabled Image menu, so no full screen.
        ViewerRun fresh;
        // Full Screen itself is enabled in the layout; the disabled menu around it stops the key,
        // as with F11 above.
        QTest::keyClick(frmMain, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
    }

    void ctrlOOpensAndTheToolButtonToo()
    {
        ViewerRun run;
        const QString glr = numbered("ctrlo", 2);
        run.answer(glr);
        QTest::keyClick(frmMain, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(ImageCount, 2);
        run.answer(std::nullopt);
        QTest::mouseClick(frmMain->ToolButton1, Qt::LeftButton);
        QCOMPARE(run.dialogs->requests.size(), 2u);
        // The cancelled dialog reads the open collection again, so the count stays at 2.
        QCOMPARE(ImageCount, 2);
    }

    void popUpMenusAndHints()
    {
        ViewerRun run;
        open(run, collection("popup.glr", lines({picture("pp.bmp", 200, 150)}, {"p"})));
        // A right click on the picture opens the view's menu.
        QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5), frmMain->Image1->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(frmMain->Image1, &context);
        QTRY_VERIFY(frmMain->PopupMenu1->menu()->isVisible());
        // Closed again, because an open pop-up takes mouse and keyboard input and would disturb
        // the steps after it.
        frmMain->PopupMenu1->menu()->hide();
        QCOMPARE(frmMain->btnImgView->menu(), frmMain->ImgStyle->menu());
        // The hint of what the mouse is over goes to status panel 0.
        QStatusTipEvent tip(frmMain->btnSettings->statusTip());
        // Qt passes a status tip event up through the parents until one takes it, so sending it to
        // the button is enough to reach the window.
        QCoreApplication::sendEvent(frmMain->btnSettings, &tip);
        QCOMPARE(panel(0), QStringLiteral("Program settings"));
        frmMain->mnuOpen->action()->showStatusText(frmMain);
        QCOMPARE(panel(0), QStringLiteral("Open Collection..."));
    }

    // The items of the pop-up menus show their hints in status panel 0 while the mouse is
    // over them, as the items of the menu bar do: a command, a submenu and an item of that
    // submenu of the view's menu, and an item of the View button's menu.
    void popUpItemsShowTheirHints()
    {
        ViewerRun run;
        open(run, collection("pophints.glr", lines({picture("ph.bmp", 200, 150)}, {"p"})));
        // Moves the mouse onto an item, at the place the menu itself reports for its action,
        // shifting by one pixel so that successive positions differ. A failed QTRY_VERIFY leaves
        // just this lambda and not the test; the comparison after the call is what ends the test.
        const auto hover = [](QMenu* menu, plat::TMenuItem* item) {
            QTRY_VERIFY(menu->isVisible());
            const QPoint at = menu->actionGeometry(item->action()).center();
            // A menu takes a move as the user's once the mouse has travelled a little.
            for (int i = 0; i < 8; ++i)
                QTest::mouseMove(menu, at + QPoint(i % 2, 0));
        };
        QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(5, 5), frmMain->Image1->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(frmMain->Image1, &context);
        QMenu* popup = frmMain->PopupMenu1->menu();
        hover(popup, frmMain->mnuEffects1);
        QTRY_COMPARE(panel(0), QStringLiteral("Add effects to image(s)"));
        hover(popup, frmMain->AddDeleteimage1);
        QTRY_COMPARE(panel(0), QStringLiteral("Add / Delete image or comment"));
        hover(popup, frmMain->mnuImgView1);
        QTRY_COMPARE(panel(0), QStringLiteral("Change view mode"));
        QMenu* view = frmMain->mnuImgView1->menu();
        // Hovering opens the submenu after a delay, so it is waited for before an item inside it
        // is aimed at.
        QTRY_VERIFY(view->isVisible());
        hover(view, frmMain->Proportional3);
        QTRY_COMPARE(panel(0), QStringLiteral("Proportional    "));
        // Both menus are closed before the View button's menu opens, as an open pop-up would take
        // the mouse input.
        view->hide();
        popup->hide();

        frmMain->ImgStyle->Popup(frmMain->btnImgView->mapToGlobal(QPoint(0, 40)));
        hover(frmMain->ImgStyle->menu(), frmMain->Stretch3);
        QTRY_COMPARE(panel(0), QStringLiteral("Stretch"));
        frmMain->ImgStyle->menu()->hide();
    }

    // F1 and the About button show the help file beside the program through the desktop's
    // handler; a missing file, or no program that shows it, is reported with the page.
    void helpPage()
    {
        ViewerRun run;
        QCOMPARE(plat::Application::instance().HelpFile, plat::programDir() + "/help/index.html");
        const QString help = QStringLiteral(FIXTURES_DIR "/../../resources/beside/help/index.html");
        plat::Application::instance().HelpFile = help;
        QVERIFY2(plat::fileExists(help), qPrintable(help));
        // PATH belongs to the whole process, so the old value is kept here and put back below for
        // the rest of the run.
        const QByteArray oldPath = qgetenv("PATH");
        const QString bin = path("helpbin"), failing = path("helpfailing");
        for (const QString& folder : {bin, failing})
            QVERIFY(QDir().mkpath(folder));
        const QString log = path("help-opened.txt");
        // Two handlers are prepared that log the address they get; one ends with 0 for success,
        // the other with 3.
        writeUrlHandler(bin, log, 0);
        writeUrlHandler(failing, path("help-failed.txt"), 3);
        // PATH is replaced and not extended, so that the desktop's real handler is not found in
        // place of the prepared one.
        qputenv("PATH", bin.toUtf8());
        QTest::keyClick(frmMain, Qt::Key_F1);
        QTest::mouseClick(frmMain->btnAbout, Qt::LeftButton);
        const QByteArray url = QUrl::fromLocalFile(help).toEncoded() + "\n";
        // One line comes from the key and one from the button. The handler runs as a process of
        // its own, so its log has to be waited for.
        QTRY_COMPARE(readBytes(log), url + url);
        // Gives a late failure report time to arrive; without the wait an empty error list would
        // prove little.
        QTest::qWait(200);
        QVERIFY(run.dialogs->errors.isEmpty());
        qputenv("PATH", failing.toUtf8());
        QTest::keyClick(frmMain, Qt::Key_F1);
        QTRY_COMPARE(run.dialogs->errors, QStringList{"No program could show the help page " + help});
        // The failing handler was started and did receive the page, so the message comes from its
        // result and not from a failure to start it.
        QCOMPARE(readBytes(path("help-failed.txt")), url);
        qputenv("PATH", oldPath);
        run.dialogs->errors.clear();
        plat::Application::instance().HelpFile = path("nohelp.html");
        QTest::keyClick(frmMain, Qt::Key_F1);
        // The missing file is noticed before a handler is started, so the message is there at once
        // and is not waited for.
        QCOMPARE(run.dialogs->errors, QStringList({"File not found"}));
    }

    void launchersShowTheirForms()
    {
        ViewerRun run;
        open(run, numbered("launch", 2));
        // Each modal form is answered by closing it.
        auto closeSoon = [](plat::TForm* form) {
            // A modal form keeps the click from returning, so its closing is arranged beforehand:
            // the zero timer fires in the event loop that the form runs while it is shown. Called
            // after the click, this would come too late.
            QTimer::singleShot(0, form, [form] { form->Close(); });
        };
        closeSoon(frmEffects);
        ViewerRun::click(frmMain->mnuEffects);
        QCOMPARE(frmMain->Image1->picture().width(), 41);
        closeSoon(frmAbout);
        ViewerRun::click(frmMain->mnuAbout);
        closeSoon(frmSettings);
        ViewerRun::click(frmMain->mnuSettings);
        // The settings form shows the current comment as its font sample, here c1 of entry 1, and
        // falls back to Font Preview when the comment line is empty.
        QCOMPARE(frmSettings->lblCurFont->Caption(), QStringLiteral("c1"));
        frmMain->LabelComent->setCaption(QString());
        closeSoon(frmSettings);
        ViewerRun::click(frmMain->mnuSettings);
        QCOMPARE(frmSettings->lblCurFont->Caption(), QStringLiteral("Font Preview"));
        // The comment window shows the comment line and hides again.
        frmMain->LabelComent->setCaption(QStringLiteral("shown"));
        QTest::keyClick(frmMain, Qt::Key_F6);
        QVERIFY(frmComments->isVisible());
        QCOMPARE(frmComments->LabelComments->Caption(), QStringLiteral("shown"));
        frmMain->LabelComent->setCaption(QStringLiteral("again"));
        QTest::keyClick(frmMain, Qt::Key_F6);
        QVERIFY(!frmComments->isVisible());
        // The caption was changed while the window was visible and is found after hiding, so the
        // command copies the text on both ways and not just on showing.
        QCOMPARE(frmComments->LabelComments->Caption(), QStringLiteral("again"));
        QVERIFY(run.dialogs->errors.isEmpty());
        ViewerRun::click(frmMain->Exit1);
        QVERIFY(!frmMain->isVisible());
    }

    // ---- As a user meets the window: Esc after menus, plain-text hints, Windows-1252 ----

    void escLeavesFullScreenAfterAMenuWasClosedWithEsc()
    {
        ViewerRun run;
        open(run, commented(QStringLiteral("esc"), {"one", "two"}));
        frmMain->activateWindow();
        frmMain->setFocus();
        frmMain->mnuFullScreen1Click();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsNone);

        // A menu opened with the mouse and closed with Esc.
        QMenuBar* bar = frmMain->findChild<QMenuBar*>();
        QVERIFY(bar);
        QAction* file = bar->actions().first();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(file).center());
        QMenu* menu = file->menu();
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());

        // The next Esc goes wherever the keyboard focus now is, as a user's key does.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : frmMain;
        // After the menu closes, the focus may be on the menu bar and not on the form. Sending the
        // key straight to frmMain would pass over that case, so frmMain is used just when no
        // widget has the focus.
        QTest::keyClick(focus, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
    }

    void hintsArePlainText()
    {
        ViewerRun run;
        open(run, commented(QStringLiteral("tips"), {"<b>bold</b> & <img src=\"x.png\">"}));
        QWidget* slot = frmMain->Img[1];
        // Qt decides by content whether a tip is rich text, so this comment would appear in bold
        // and without its tags if it were handed over unchanged. The slot's tip and the comment
        // line both have to show the characters themselves.
        QCOMPARE(shownToolTip(slot), QStringLiteral("<b>bold</b> & <img src=\"x.png\">"));
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("<b>bold</b> & <img src=\"x.png\">"));
        // The tip is a top-level window of the application, so it is put away before another test
        // looks for one.
        QToolTip::hideText();
    }

    void windows1252CommentsShowTheirCharacters()
    {
        ViewerRun run;
        // E9 and E8 are not valid UTF-8 in these places, so the text is read as Windows-1252,
        // where 80 is the euro sign. 81 has no character there and shows as U+FFFD.
        const QByteArray comment("Caf\xe9 cr\xe8me \x80 \x81");
        const QString glr = commented(QStringLiteral("caf\u00e9"), {comment, "ok \xc3\xa9t\xc3\xa9"});
        open(run, glr);
        const QString shown = QStringLiteral("Caf\u00e9 cr\u00e8me \u20ac \ufffd");
        QCOMPARE(frmMain->LabelComent->Caption(), shown);
        QCOMPARE(plat::hint(frmMain->Img[1]), shown);
        // The encoding is chosen for each comment on its own: this one is valid UTF-8 and is read
        // as such, although its neighbour in the same file is not.
        QCOMPARE(plat::hint(frmMain->Img[2]), QStringLiteral("ok \u00e9t\u00e9"));
        // The bytes themselves stay as they were read.
        QCOMPARE(plat::encodeText(EntryComment(1)), comment);
        frmMain->mnuCommentsClick();
        QCOMPARE(frmComments->LabelComments->Caption(), shown);
        frmComments->hide();
        // A name in UTF-8 shows as UTF-8.
        QVERIFY(frmMain->windowTitle().endsWith(QStringLiteral("caf\u00e9.glr")));
    }

    // A folder name of Windows-1252 bytes shows in the title and the status bar.
    void windows1252TitleAndStatusBar()
    {
        ViewerRun run;
        QDir().mkpath(path(QStringLiteral("raw")));
        // The bytes C0 E9 are not valid UTF-8, so the folder is created with mkdir from encoded
        // bytes and not through QDir.
        const QString folder = plat::decodeName(plat::encodeName(path(QStringLiteral("raw"))) + "/\xc0\xe9");
        // EEXIST is accepted, so a folder that is already there does not fail the test.
        QVERIFY(::mkdir(plat::encodeName(folder).constData(), 0755) == 0 || errno == EEXIST);
        const QString picture = folder + QStringLiteral("/p.bmp");
        writePicture(picture, 10, 10);
        const QString glr = folder + QStringLiteral("/c.glr");
        writeBytes(glr, plat::encodeName(picture) + "^x^\r\n");
        open(run, glr);
        QCOMPARE(ImageCount, 1);
        // In Windows-1252, C0 and E9 are the two letters looked for. The check covers the end of
        // the path, because the temporary folder in front of it changes from run to run.
        QVERIFY(frmMain->windowTitle().contains(QStringLiteral("/\u00c0\u00e9/c.glr")));
        QVERIFY(frmMain->StatusBar->panelText(2).endsWith(QStringLiteral("/\u00c0\u00e9/p.bmp")));
        // Qt cannot name this folder to remove it.
        ::unlink(plat::encodeName(picture).constData());
        ::unlink(plat::encodeName(glr).constData());
        ::rmdir(plat::encodeName(folder).constData());
    }

    // A collection saved by a text editor with a UTF-8 byte-order mark.
    void byteOrderMarkBeforeTheFirstLine()
    {
        ViewerRun run;
        const QString picture = path(QStringLiteral("bom.bmp"));
        writePicture(picture, 12, 8);
        const QString glr = path(QStringLiteral("bom.glr"));
        const QByteArray line = plat::encodeName(picture) + "^caf\xc3\xa9^\r\n";
        // The line is written twice so that the count decides: if the mark stayed on the first
        // line, its path would name no existing file, the line would be dropped and the count
        // would be 1.
        writeBytes(glr, "\xef\xbb\xbf" + line + line);
        open(run, glr);
        QCOMPARE(ImageCount, 2);
        QCOMPARE(EntryPath(1), picture);
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("caf\u00e9"));
    }

    void escReachingTheMenuBarGoesToTheForm()
    {
        ViewerRun run;
        open(run, commented(QStringLiteral("bar"), {"one"}));
        frmMain->mnuFullScreen1Click();
        QMenuBar* bar = frmMain->findChild<QMenuBar*>();
        // Gives the bar the focus directly, without a menu being opened first. Esc then has to be
        // passed on to the form, which leaves full screen, and the bar has to give up the focus so
        // that later keys reach the form as well.
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Escape);
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
        QVERIFY(!bar->hasFocus());
    }
};

// Provides main() with a QApplication and runs the slots of the class. The .moc include below is
// needed because the Q_OBJECT class is declared in a .cpp file, so its generated code is compiled
// as part of it.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
