// The collection editor driven through the main window's commands, with real files.
#include "viewer/ViewerFixture.h"

#include "platform/controls/Edit.h"
#include "platform/controls/FileDialogs.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ValueListEditor.h"
#include "viewer/CollectionEditor.h"

#include <QDir>
#include <QLineEdit>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's bytes, or "<missing>".
plat::TValueListEditor* list() { return frmNewCollection->ValueListEditor1; }

// Rows run from 1 to Count() inclusive, so entry r - 1 of the result belongs to row r, and an
// empty list gives an empty result. Paths come back in row order with duplicates kept, which lets
// a test compare the whole list at once.
QStringList keys()
{
    QStringList out;
    for (int r = 1; r <= list()->Count(); ++r)
        out << list()->Keys(r);
    return out;
}

// The comments in the same order as keys(): index 0 is row 1. It reads the editor's list directly,
// so it also works after the editor was closed, as long as the form exists.
QStringList values()
{
    QStringList out;
    for (int r = 1; r <= list()->Count(); ++r)
        out << list()->Values(r);
    return out;
}

// Width of the picture the preview shows (0: none); the test pictures differ in width.
int previewWidth() { return frmNewCollection->ImgPreview->picture().width(); }

void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Types into the current row's comment cell as the user does: the first key opens the
// cell's editor, the others go to it.
void typeChar(QWidget* target, QChar c)
{
    // For ASCII the Qt key code equals the code of the capital letter, so "a" (0x61) becomes 0x41,
    // which is Qt::Key_A. Other characters such as "é" have no such mapping here and go out as
    // Key_unknown.
    const int key = c.unicode() < 128 ? int(QChar(c).toUpper().unicode()) : int(Qt::Key_unknown);
    // The text is passed beside the key code because "a" and "A" share one code; the receiving
    // widget takes the character, with its case, from the text.
    QTest::sendKeyEvent(QTest::Click, target, Qt::Key(key), QString(c), Qt::NoModifier);
}

// Needs a non-empty text and a current row. The first key goes to the list and the rest to the
// editor it opens, so a comment already in the cell is replaced. The cell editor is left open with
// the focus; callers that then press a key must send it to QApplication::focusWidget(), not to the
// list.
void typeComment(const QString& text)
{
    typeChar(list(), text.at(0));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    // Qt's item views make their cell editors children of the viewport, so this tells the cell's
    // editor from other line edits such as the find box. On failure QVERIFY leaves only this
    // helper; the caller goes on, with the test marked as failed.
    QVERIFY(editor && editor->parent() == list()->viewport());
    for (QChar c : text.mid(1))
        typeChar(editor, c);
}

// Runs a command that shows the editor modally; `inside` runs while it is shown.
// Returns whether the editor was shown.
bool withEditor(const std::function<void()>& command, const std::function<void()>& inside)
{
    // Context object of the timers below. They capture locals by reference, and destroying it on
    // return cancels a callback that has not fired yet.
    QObject scope;
    bool shown = false;
    // Must be set up before command() runs: the command blocks in the editor's modal loop, and it
    // is that loop which fires the timer. A zero delay means as soon as events are handled.
    QTimer::singleShot(0, &scope, [&] {
        shown = frmNewCollection->isModalShowing();
        frmNewCollection->activateWindow();
        // Offscreen windows may never count as active; the keys are sent to widgets.
        (void)QTest::qWaitForWindowActive(frmNewCollection);
        // A failed QVERIFY or QCOMPARE in `inside` returns from that lambda only, so the closing
        // step after it is still reached and command() can return.
        inside();
        // Whatever happened inside, the editor does not stay open.
        if (frmNewCollection->isModalShowing())
            QTimer::singleShot(0, &scope, [] { frmNewCollection->Close(); });
    });
    command();
    // If the command returned without running an event loop, the callback is still pending and
    // runs here. So `inside` is carried out even when the editor did not appear; only the return
    // value tells the two cases apart.
    QCoreApplication::processEvents();
    return shown;
}

} // namespace

// The tests make a ViewerRun of their own, queue the dialogs' answers in it, start a main window
// command through withEditor() and act on the modal editor from the callback. Afterwards they
// compare the list, the globals and the bytes on disk. The temporary folder is shared by all
// tests, so each test uses file names of its own; a new test must not reuse them.
class TestEditor : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }
    // A bitmap whose width tells it apart in the preview.
    QString picture(const QString& name, int width)
    {
        const QString p = path(name);
        writePicture(p, width, 10);
        return p;
    }
    QString collection(const QString& name, const QByteArray& content)
    {
        const QString p = path(name);
        writeBytes(p, content);
        return p;
    }
    // One entry as it stands in the file: path, "^", comment, "^", CR LF. The comment is taken as
    // raw bytes, so a test can supply text in Windows-1252 as well as UTF-8.
    static QByteArray line(const QString& picturePath, const QByteArray& comment)
    {
        return plat::encodeName(picturePath) + '^' + comment + "^\r\n";
    }
    // The check covers all errors collected in this run so far, not just those of this call. A
    // failure returns from this helper only.
    static void open(ViewerRun& run, const QString& file)
    {
        run.open(file);
        QVERIFY(run.dialogs->errors.isEmpty());
    }
    // Three pictures a, b, c of widths 11, 12, 13 in a collection with comments.
    QString threeEntries(const QString& name)
    {
        // The pictures get the collection's name as a prefix, for example "del-a.bmp" for "del",
        // and the collection is written under exactly that name, without an extension. Row r has a
        // picture 10 + r wide, so previewWidth() tells which entry is shown even after rows have
        // moved.
        return collection(name, line(picture(name + "-a.bmp", 11), "alpha")
                                    + line(picture(name + "-b.bmp", 12), "beta")
                                    + line(picture(name + "-c.bmp", 13), "gamma"));
    }

private slots:
    // When initTestCase fails, Qt Test runs none of the test functions, so they can rely on the
    // folder being there.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void pictureAddedTwiceGivesTwoLinesWithTheirOwnComments()
    {
        ViewerRun run;
        const QString a = picture("twice-a.bmp", 21), b = picture("twice-b.bmp", 22);
        // Answers are queued before the command starts, since the dialogs are asked for while the
        // editor is modal. The same path is given twice on purpose: rows must be told apart by
        // position, not by path.
        run.dialogs->pictureAnswers.push_back(QStringList{a, b, a});
        run.answer(path("twice")); // typed without an extension
        const bool shown = withEditor([] { QTest::keyClick(frmMain, Qt::Key_N, Qt::ControlModifier); }, [&] {
            QCOMPARE(frmNewCollection->Caption(), QStringLiteral("Create New Collection..."));
            QVERIFY(!frmNewCollection->btnDel->isEnabled());
            click(frmNewCollection->btnAdd);
            QCOMPARE(keys(), QStringList({a, b, a}));
            QCOMPARE(values(), QStringList({"", "", ""}));
            QCOMPARE(previewWidth(), 21);
            QVERIFY(frmNewCollection->btnDel->isEnabled());
            typeComment("First");
            // The open cell editor has the focus, so the key goes there; it ends the editing and
            // moves the list on. The focus widget is looked up again for each key because it can
            // change after the first. Row 1 becomes 2, then 3.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(list()->Row(), 3);
            typeComment("second one");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QCOMPARE(list()->Row(), 1);
            // Find looks at each row's own comment, not at its path.
            frmNewCollection->Edit1->setText("SECOND");
            click(frmNewCollection->btnGo);
            QCOMPARE(list()->Row(), 3);
            click(frmNewCollection->btnOK);
        });
        // Needed because the checks in the callback would also run if the editor had never been
        // shown.
        QVERIFY(shown);
        QVERIFY(run.dialogs->errors.isEmpty());
        // The last request recorded is the save dialog's. The name was answered as "twice", and
        // the file checked next is "twice.glr", so the extension is added on the way.
        QCOMPARE(run.dialogs->requests.back().filter, QStringLiteral("Gavrel Lumerama Files (*.GLR)|*.glr"));
        QVERIFY(!frmNewCollection->isVisible());
        QCOMPARE(CollectionFile, path("twice.glr"));
        QCOMPARE(readBytes(path("twice.glr")), line(a, "First") + line(b, "") + line(a, "second one"));
        // The main window shows the new collection and the list holds it as read.
        QCOMPARE(ImageCount, 3);
        QCOMPARE(panel(1), QStringLiteral("Image: 1 / 3"));
        QVERIFY(frmMain->mnuAdd->Enabled());
        QCOMPARE(values(), QStringList({"First", "", "second one"}));
        QVERIFY(!SkipOpenDialog);
    }

    // Three deletions walk through the cases: from the middle (row 2 of 3, "gamma" moves up into
    // it), from the end (row 2 of 2, so row 1 becomes current) and the only row. The deletions
    // live in the list alone: the file and ImageCount stay as they were, because OK refuses the
    // empty list and the editor is left by Close.
    void deleteDownToAnEmptyListThenOK()
    {
        ViewerRun run;
        const QString file = threeEntries("del");
        const QByteArray before = readBytes(file);
        open(run, file);
        withEditor([] { ViewerRun::click(frmMain->mnuAdd); }, [&] {
            QCOMPARE(frmNewCollection->Caption(), QStringLiteral("Add / Delete Image..."));
            QVERIFY(frmNewCollection->btnDel->isEnabled());
            QCOMPARE(previewWidth(), 11);
            // The middle row: the row that followed becomes current.
            list()->setRow(2);
            click(frmNewCollection->btnDel);
            QCOMPARE(values(), QStringList({"alpha", "gamma"}));
            QCOMPARE(list()->Row(), 2);
            QCOMPARE(previewWidth(), 13);
            // The last row: the new last row becomes current.
            click(frmNewCollection->btnDel);
            QCOMPARE(values(), QStringList({"alpha"}));
            QCOMPARE(list()->Row(), 1);
            QCOMPARE(previewWidth(), 11);
            click(frmNewCollection->btnDel);
            QCOMPARE(list()->Count(), 0);
            // Asking for row 1 of an empty list gives an empty path.
            QCOMPARE(list()->Keys(1), QString());
            QCOMPARE(previewWidth(), 0);
            QVERIFY(!frmNewCollection->btnDel->isEnabled());
            // Set to true by hand so that two outcomes can be told apart: the refused OK leaves
            // the flag alone, while Close clears it.
            SkipOpenDialog = true;
            click(frmNewCollection->btnOK);
            QCOMPARE(run.dialogs->messages, QStringList({"Collection must contains as minimum one image"}));
            QVERIFY(frmNewCollection->isVisible());
            QVERIFY(SkipOpenDialog);
            click(frmNewCollection->btnClose);
            QVERIFY(!SkipOpenDialog);
        });
        QCOMPARE(readBytes(file), before);
        QCOMPARE(ImageCount, 3);
    }

    // Reaching the first or last row does not disable a button; only one more press there does.
    // BtnUpClick() is called directly the first time because Up is already disabled and a disabled
    // Qt button ignores mouse clicks.
    void upOnTheFirstRowAndDownOnTheLastOnlyDisableTheirButton()
    {
        ViewerRun run;
        open(run, threeEntries("updown"));
        withEditor([] { ViewerRun::click(frmMain->mnuAdd); }, [&] {
            auto* up = frmNewCollection->BtnUp;
            auto* down = frmNewCollection->btnDown;
            QVERIFY(!up->isEnabled() && down->isEnabled()); // as at start
            // Up on row 1: only Up is disabled.
            frmNewCollection->BtnUpClick();
            QVERIFY(!up->isEnabled() && down->isEnabled());
            QCOMPARE(values(), QStringList({"alpha", "beta", "gamma"}));
            // Down moves the row along with its comment and enables Up.
            click(down);
            QCOMPARE(values(), QStringList({"beta", "alpha", "gamma"}));
            QCOMPARE(list()->Row(), 2);
            // The preview stays on the 11 wide picture of "alpha": the current row follows the
            // entry that was moved.
            QCOMPARE(previewWidth(), 11);
            QVERIFY(up->isEnabled());
            click(down);
            QCOMPARE(values(), QStringList({"beta", "gamma", "alpha"}));
            QCOMPARE(list()->Row(), 3);
            // Down on the last row: only Down is disabled, nothing moves.
            click(down);
            QVERIFY(!down->isEnabled() && up->isEnabled());
            QCOMPARE(values(), QStringList({"beta", "gamma", "alpha"}));
            click(up);
            QCOMPARE(values(), QStringList({"beta", "alpha", "gamma"}));
            QCOMPARE(list()->Row(), 2);
            QCOMPARE(previewWidth(), 11);
            QVERIFY(down->isEnabled());
            // A comment being typed moves with its row; the other row keeps its own.
            typeComment("Alpha");
            click(up);
            QCOMPARE(values(), QStringList({"Alpha", "beta", "gamma"}));
            click(down);
            QCOMPARE(values(), QStringList({"beta", "Alpha", "gamma"}));
            // From row 2, this press brings the entry to row 1 and leaves Up enabled; the press
            // after it finds nothing above and disables the button.
            click(up);
            click(up);
            QVERIFY(!up->isEnabled());
        });
        // The states stay for the next showing.
        withEditor([] { ViewerRun::click(frmMain->mnuNew); }, [&] {
            QVERIFY(!frmNewCollection->btnDel->isEnabled()); // the list is empty
            QVERIFY(!frmNewCollection->BtnUp->isEnabled());
            QVERIFY(frmNewCollection->btnDown->isEnabled());
            // Selecting another row changes neither.
            list()->InsertRow(path("updown-a.bmp"), "x", true);
            list()->InsertRow(path("updown-b.bmp"), "y", true);
            // On row 2 a move up would be possible, yet Up stays disabled as the previous showing
            // left it. Its state depends on the moves made, not on the current row.
            QTest::keyClick(list(), Qt::Key_Down);
            QCOMPARE(list()->Row(), 2);
            QVERIFY(!frmNewCollection->BtnUp->isEnabled());
        });
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    // `found` equal to `current` means no match, so the row does not change. The search starts
    // below the current row and does not wrap: "apple" from row 1 passes over "Red apple" itself
    // and stops at row 4, while "red" from row 3 finds nothing, although rows 1 and 3 contain it.
    // "find-c" occurs only in the path of row 3.
    void find_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("row 1 is not searched") << 1 << "apple" << 4;
        QTest::newRow("capitals inside a longer comment") << 1 << "RED" << 3;
        QTest::newRow("continues below the current row") << 3 << "red" << 3;
        QTest::newRow("locale lower case") << 1 << QString::fromUtf8("ÄPFEL") << 5;
        QTest::newRow("last row current finds nothing") << 5 << "a" << 5;
        QTest::newRow("empty text matches nothing") << 2 << "" << 2;
        QTest::newRow("paths are not searched") << 1 << "find-c" << 1;
    }

    void find()
    {
        QFETCH(int, current);
        QFETCH(QString, text);
        QFETCH(int, found);
        ViewerRun run;
        const QStringList comments = {"Red apple", "green pear", "Big red barn", "apple tree",
                                      QString::fromUtf8("grüne äpfel")};
        // i = 0 to 4 gives find-a.bmp to find-e.bmp with widths 31 to 35, so row r shows a picture
        // 30 + r wide.
        for (int i = 0; i < comments.size(); ++i)
            list()->InsertRow(picture(QStringLiteral("find-%1.bmp").arg(QChar('a' + i)), 31 + i),
                              comments[i], true);
        list()->setRow(current);
        // Cleared after the row was set and before the search, so that a width other than 0 below
        // can come only from btnGoClick(). A match at row 4 gives 34.
        frmNewCollection->ImgPreview->picture().clear();
        frmNewCollection->Edit1->setText(text);
        frmNewCollection->btnGoClick();
        QCOMPARE(list()->Row(), found);
        // The found row's picture, or no preview at all when nothing was found.
        QCOMPARE(previewWidth(), found != current ? 30 + found : 0);
        QVERIFY(run.dialogs->messages.isEmpty());
    }

    // Comments read from a collection written in Windows-1252 are found as they are shown.
    void findInAWindows1252Collection_data()
    {
        // The rows are "first", "Crème brûlée" and "Café au lait, 5 €", and the search starts from
        // row 1. The euro sign is the telling case: byte 0x80 is "€" in Windows-1252 but a control
        // character in Latin-1.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        QTest::newRow("small letters") << QString::fromUtf8("café") << 3;
        QTest::newRow("capitals") << QString::fromUtf8("CAFÉ AU") << 3;
        QTest::newRow("euro sign") << QString::fromUtf8("5 €") << 3;
        QTest::newRow("the other row") << QString::fromUtf8("crème") << 2;
        QTest::newRow("no such word") << QString::fromUtf8("thé") << 1;
    }

    void findInAWindows1252Collection()
    {
        QFETCH(QString, text);
        QFETCH(int, found);
        ViewerRun run;
        // The accented bytes do not form valid UTF-8. The last "e" of the second comment is
        // written as \x65 because a plain "e" is a hex digit and would be taken into the escape
        // \xe9 before it.
        open(run, collection("cp1252.glr", line(picture("cp-a.bmp", 41), "first")
                                               + line(picture("cp-b.bmp", 42), "Cr\xe8me br\xfbl\xe9\x65")
                                               + line(picture("cp-c.bmp", 43), "Caf\xe9 au lait, 5 \x80")));
        QCOMPARE(list()->Count(), 3);
        list()->setRow(1);
        frmNewCollection->Edit1->setText(text);
        frmNewCollection->btnGoClick();
        QCOMPARE(list()->Row(), found);
    }

    // Enter means two things by focus: in the find box it searches and hands the focus to the
    // list, with the editor staying open; in the list or its cell editor it runs OK. The text
    // still being typed has to reach the list before OK writes it, or the file would keep "gamma".
    void enterInTheFindBoxThenEnterAgain()
    {
        ViewerRun run;
        const QString file = threeEntries("enter");
        open(run, file);
        withEditor([] { QTest::keyClick(frmMain, Qt::Key_Insert); }, [&] {
            frmNewCollection->Edit1->setFocus();
            QVERIFY(frmNewCollection->Edit1->hasFocus());
            QTest::keyClicks(frmNewCollection->Edit1, "gam");
            QTest::keyClick(frmNewCollection->Edit1, Qt::Key_Return);
            QCOMPARE(list()->Row(), 3);
            QCOMPARE(previewWidth(), 13);
            QVERIFY(frmNewCollection->isVisible());
            QVERIFY(list()->hasFocus());
            // A comment being typed (it replaces the old one) is part of the list when Enter
            // runs OK.
            typeComment("Gamma ray");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(!frmNewCollection->isVisible());
        });
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(readBytes(file), line(path("enter-a.bmp"), "alpha") + line(path("enter-b.bmp"), "beta")
                                      + line(path("enter-c.bmp"), "Gamma ray"));
    }

    // Esc and the close box both leave the file alone but differ in SkipOpenDialog: Esc clears it,
    // the close box leaves it set. The changed comment in row 1 makes an unwanted write visible in
    // the byte comparison.
    void escAndTheCloseBoxWriteNothing()
    {
        ViewerRun run;
        const QString file = threeEntries("esc");
        const QByteArray before = readBytes(file);
        open(run, file);
        withEditor([] { ViewerRun::click(frmMain->AddDeleteimage1); }, [&] {
            list()->setValues(1, "changed");
            SkipOpenDialog = true;
            QTest::keyClick(list(), Qt::Key_Escape);
            QVERIFY(!frmNewCollection->isVisible());
        });
        QVERIFY(!SkipOpenDialog);
        QCOMPARE(values(), QStringList({"changed", "beta", "gamma"})); // the rows stay
        withEditor([] { ViewerRun::click(frmMain->mnuAdd); }, [&] {
            SkipOpenDialog = true;
            frmNewCollection->close(); // the close box
        });
        QVERIFY(SkipOpenDialog);
        // Esc while a comment is being typed in its cell closes the editor too.
        withEditor([] { ViewerRun::click(frmMain->mnuAdd); }, [&] {
            typeComment("typed");
            // An item view's cell editor normally takes Esc for itself and only ends the editing.
            // Here the key sent to it has to close the whole editor.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!frmNewCollection->isVisible());
        });
        QVERIFY(!SkipOpenDialog);
        QCOMPARE(readBytes(file), before);
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    // The main window stands on entry 3 when the file shrinks to two entries, so the old position
    // no longer exists. Opening the editor reads the file again and goes to entry 1, which the
    // panel shows as "1 / 2".
    void addDeleteReturnsTheMainWindowToEntryOne()
    {
        ViewerRun run;
        const QString file = threeEntries("back");
        open(run, file);
        frmMain->BtnDownClick();
        frmMain->BtnDownClick();
        QCOMPARE(CurrentSlot, 3);
        // The file changed since it was opened: the list holds it as it is now.
        writeBytes(file, line(path("back-c.bmp"), "gamma") + line(path("back-a.bmp"), "alpha"));
        withEditor([] { click(frmMain->btnAdd); }, [&] {
            QCOMPARE(CurrentSlot, 1);
            QCOMPARE(panel(1), QStringLiteral("Image: 1 / 2"));
            QCOMPARE(values(), QStringList({"gamma", "alpha"}));
            QVERIFY(!SkipOpenDialog);
        });
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    // "=" is the usual separator between key and value in a value list, so a split at the first
    // one would cut the path at "x". Both the path and the comment "k=v" have to come back whole
    // from the list and from the file.
    void equalsSignInAPathIsKeptWhole()
    {
        ViewerRun run;
        QVERIFY(QDir().mkpath(path("x=y")));
        const QString p = picture("x=y/a=1.bmp", 41);
        run.dialogs->pictureAnswers.push_back(QStringList{p});
        run.answer(path("equals.glr"));
        withEditor([] { ViewerRun::click(frmMain->mnuNew); }, [&] {
            click(frmNewCollection->btnAdd);
            QCOMPARE(keys(), QStringList({p}));
            QCOMPARE(previewWidth(), 41);
            list()->setValues(1, "k=v");
            click(frmNewCollection->btnOK);
        });
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(readBytes(path("equals.glr")), line(p, "k=v"));
        QCOMPARE(EntryPath(1), p);
    }

    // "^" separates the fields and a line break ends an entry, so a text holding either would be
    // read back differently. OK therefore names the first bad row and writes nothing.
    void textsTheLineFormCannotHoldAreRefused()
    {
        ViewerRun run;
        const QString file = threeEntries("caret");
        const QByteArray before = readBytes(file);
        QVERIFY(QDir().mkpath(path("c^d")));
        const QString caretPath = picture("c^d/p.bmp", 51);
        open(run, file);
        struct Case {
            int row;
            QString key; // empty: the row's own path
            QString comment;
            QString message;
        };
        // The last case adds a picture after the three entries of the file, hence row 4. That
        // holds because the refusals before it left the file unchanged, so each opening starts
        // again with three rows.
        const Case cases[] = {
            {2, {}, "a^b", "Row 2 cannot be written: its comment holds \"^\""},
            {3, {}, "two\nlines", "Row 3 cannot be written: its comment holds a line break"},
            {1, {}, QString("end") + QChar(26), "Row 1 cannot be written: its comment holds the character Ctrl+Z"},
            {4, caretPath, "", "Row 4 cannot be written: its path holds \"^\""},
        };
        for (const Case& c : cases) {
            run.dialogs->messages.clear();
            withEditor([] { ViewerRun::click(frmMain->mnuAdd); }, [&] {
                if (!c.key.isEmpty()) {
                    run.dialogs->pictureAnswers.push_back(QStringList{c.key});
                    click(frmNewCollection->btnAdd);
                } else if (c.comment == "a^b") {
                    list()->setRow(c.row);
                    typeComment("a^b"); // typed as the user types it
                } else {
                    list()->setValues(c.row, c.comment);
                }
                // Taken just before OK, after the case's own change, to show that a refusal keeps
                // what the user has entered.
                const QStringList rows = values();
                click(frmNewCollection->btnOK);
                QCOMPARE(run.dialogs->messages.size(), 1);
                QVERIFY2(run.dialogs->messages[0].startsWith(c.message), qPrintable(run.dialogs->messages[0]));
                QVERIFY(frmNewCollection->isVisible());
                QCOMPARE(values(), rows);
            });
            QCOMPARE(readBytes(file), before);
        }
        // In New mode the save dialog is not even asked.
        const qsizetype asked = run.dialogs->requests.size();
        // OK checks the texts before it asks for a file name, so the number of requests grows by
        // one, for the picture dialog, and no answer is queued for a save dialog.
        withEditor([] { ViewerRun::click(frmMain->mnuNew); }, [&] {
            run.dialogs->pictureAnswers.push_back(QStringList{caretPath});
            click(frmNewCollection->btnAdd);
            click(frmNewCollection->btnOK);
        });
        QCOMPARE(run.dialogs->requests.size(), asked + 1); // the picture dialog only
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    // std::nullopt stands for a cancelled dialog. Cancelling does not return to the editor: it
    // closes, and the main window goes back to what is on disk, which is nothing in the first half
    // and the open collection in the second. The folder listing includes hidden files, so a
    // leftover temporary file would show.
    void newWithTheSaveDialogCancelled()
    {
        ViewerRun run;
        const QString p = picture("cancel-new.bmp", 61);
        // No collection open: nothing is written, the list is emptied, the editor closes.
        const QStringList files = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        run.dialogs->pictureAnswers.push_back(QStringList{p});
        run.answer(std::nullopt);
        withEditor([] { ViewerRun::click(frmMain->mnuNew); }, [&] {
            click(frmNewCollection->btnAdd);
            click(frmNewCollection->btnOK);
            QVERIFY(!frmNewCollection->isVisible());
        });
        QCOMPARE(CollectionFile, QString());
        QCOMPARE(list()->Count(), 0);
        QCOMPARE(ImageCount, 0);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), files);

        // With a collection open: it is read again, and not written back.
        const QString file = threeEntries("cancel");
        const QByteArray before = readBytes(file);
        open(run, file);
        frmMain->BtnDownClick();
        run.dialogs->pictureAnswers.push_back(QStringList{p});
        run.answer(std::nullopt);
        withEditor([] { click(frmMain->ToolButton2); }, [&] {
            QCOMPARE(list()->Count(), 0); // New empties the list
            click(frmNewCollection->btnAdd);
            click(frmNewCollection->btnOK);
        });
        QCOMPARE(CollectionFile, file);
        QCOMPARE(readBytes(file), before);
        QCOMPARE(values(), QStringList({"alpha", "beta", "gamma"}));
        // The window had moved to the second entry before New; reading the collection again puts
        // it back on the first.
        QCOMPARE(CurrentSlot, 1);
        QVERIFY(NewCollectionMode);
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    void anExistingFileIsReplacedWithoutAQuestion()
    {
        ViewerRun run;
        const QString old = collection("existing.glr", "old content that is longer than the new one\r\n");
        const QString p = picture("existing.bmp", 71);
        run.dialogs->pictureAnswers.push_back(QStringList{p});
        run.answer(old);
        withEditor([] { ViewerRun::click(frmMain->mnuNew); }, [&] {
            click(frmNewCollection->btnAdd);
            click(frmNewCollection->btnOK);
        });
        // The whole content is compared, so any remainder of the old text after the new line would
        // fail here.
        QCOMPARE(readBytes(old), line(p, ""));
        QVERIFY(run.dialogs->messages.isEmpty());
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(CollectionFile, old);
    }

    // CollectionFile changes only once the write has succeeded. Until then the earlier collection
    // stays the open one and the rows stay in the editor, so the user can try another name.
    void aFileThatCannotBeWrittenKeepsTheEditorOpen()
    {
        ViewerRun run;
        const QString file = threeEntries("nofolder");
        open(run, file);
        const QString p = picture("nofolder-new.bmp", 81);
        const QString target = path("no-such-folder/new.glr");
        run.dialogs->pictureAnswers.push_back(QStringList{p});
        run.answer(target);
        withEditor([] { ViewerRun::click(frmMain->mnuNew); }, [&] {
            click(frmNewCollection->btnAdd);
            list()->setValues(1, "kept");
            click(frmNewCollection->btnOK);
            QCOMPARE(run.dialogs->errors, QStringList({"Unable to write to " + target}));
            QVERIFY(frmNewCollection->isVisible());
            QCOMPARE(values(), QStringList({"kept"}));
            QCOMPARE(CollectionFile, file);
        });
        QVERIFY(!QFile::exists(target));
    }

    void anUnwritableFolderKeepsTheOldFile()
    {
        // Root may write to a folder whatever its permission bits say, so the failure this test
        // needs would not occur.
        if (::geteuid() == 0)
            QSKIP("permission bits do not bind root");
        ViewerRun run;
        QVERIFY(QDir().mkpath(path("locked")));
        const QString file = collection("locked/c.glr", line(picture("locked/a.bmp", 91), "alpha"));
        open(run, file);
        // Only the folder loses its write permission; the bits of c.glr itself are unchanged. That
        // the save still fails shows that it has to create a file beside the old one. The
        // permission is given back after the editor closes, so that the temporary folder can be
        // removed.
        QVERIFY(::chmod(QFile::encodeName(path("locked")).constData(), 0555) == 0);
        withEditor([] { ViewerRun::click(frmMain->mnuAdd); }, [&] {
            list()->setValues(1, "changed");
            click(frmNewCollection->btnOK);
            QCOMPARE(run.dialogs->errors, QStringList({"Unable to write to " + file}));
            QVERIFY(frmNewCollection->isVisible());
            QCOMPARE(values(), QStringList({"changed"}));
        });
        ::chmod(QFile::encodeName(path("locked")).constData(), 0755);
        QCOMPARE(readBytes(file), line(path("locked/a.bmp"), "alpha"));
    }

    void aWriteThatFailsHalfWayKeepsTheOldFile()
    {
        ViewerRun run;
        QVERIFY(QDir().mkpath(path("half")));
        const QString file = collection("half/c.glr", line(picture("half/a.bmp", 95), "alpha")
                                                          + line(path("half/a.bmp"), "again"));
        const QByteArray before = readBytes(file);
        open(run, file);
        // Files of this process may grow to 4 KiB only; the new list needs more.
        rlimit saved{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &saved) == 0);
        // Writing beyond the limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored, the write fails with an error instead, which the program can report. It
        // has to be in place before the limit is lowered.
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
        // without special rights.
        small.rlim_cur = 4096;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        withEditor([] { ViewerRun::click(frmMain->mnuAdd); }, [&] {
            list()->setValues(2, QString(10000, QLatin1Char('x')));
            click(frmNewCollection->btnOK);
            QCOMPARE(run.dialogs->errors, QStringList({"Unable to write to " + file}));
            QVERIFY(frmNewCollection->isVisible());
        });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldSignal);
        QCOMPARE(readBytes(file), before);
        // The listing includes hidden files and shows that no partly written file is left beside
        // the old one.
        QCOMPARE(QDir(path("half")).entryList(QDir::Files | QDir::Hidden), QStringList({"a.bmp", "c.glr"}));
    }

    // Row 1 is not edited, so its 8-bit path and comment must be written back byte for byte and
    // not converted to UTF-8. The comment typed into row 2 is written as UTF-8 (C3 A9), so one
    // file may hold both encodings.
    void aRewriteKeepsTheBytesThatWereRead()
    {
        ViewerRun run;
        // A name and a comment in an 8-bit code page, and text after the second "^".
        const QByteArray name = QByteArray("caf") + char(0xE9) + ".bmp";
        const QString p = m_dir.path() + "/" + plat::decodeName(name);
        writePicture(p, 97, 10);
        const QString b = picture("bytes-b.bmp", 98);
        const QByteArray comment = QByteArray("na") + char(0xEF) + "ve " + char(0xFC);
        const QString file = collection("bytes.glr", plat::encodeName(p) + '^' + comment + "^ignored\r\n"
                                                        + line(path("bytes-missing.bmp"), "gone")
                                                        + line(b, "b"));
        open(run, file);
        withEditor([] { ViewerRun::click(frmMain->mnuAdd); }, [&] {
            // "bytes-b.bmp" is the third line of the file but the second row: the entry whose
            // picture does not exist is left out on reading, and so is missing from the rewritten
            // file. The text after the second "^" is dropped too.
            list()->setRow(2);
            typeComment(QString::fromUtf8("é"));
            click(frmNewCollection->btnOK);
        });
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(readBytes(file), plat::encodeName(p) + '^' + comment + "^\r\n" + line(b, "\xC3\xA9"));
        QVERIFY(plat::deleteFile(p)); // a name the temporary folder's clean-up cannot read
    }

    void previewOfAFileThatIsNoPictureStopsTheOperationThere()
    {
        ViewerRun run;
        const QString text = collection("notes.txt", "not a picture");
        const QString p = picture("stop.bmp", 99);
        withEditor([] { ViewerRun::click(frmMain->mnuNew); }, [&] {
            // Both buttons are disabled by hand so that it can be seen whether adding gets as far
            // as enabling them again.
            frmNewCollection->BtnUp->setEnabled(false);
            frmNewCollection->btnDown->setEnabled(false);
            // The text file comes first because adding previews the first of the new rows. The
            // error stops the operation after the rows were appended and before the buttons are
            // set.
            run.dialogs->pictureAnswers.push_back(QStringList{text, p});
            click(frmNewCollection->btnAdd);
            QCOMPARE(run.dialogs->errors, QStringList({"Unknown picture file extension (.txt): " + text}));
            // The rows were appended; the enabling after the preview did not happen.
            QCOMPARE(keys(), QStringList({text, p}));
            QVERIFY(!frmNewCollection->btnDel->isEnabled());
            QVERIFY(!frmNewCollection->BtnUp->isEnabled());
            // Arrow keys and clicks report to the preview; a failed one leaves it as it was.
            QTest::keyClick(list(), Qt::Key_Down);
            QCOMPARE(previewWidth(), 99);
            // Back on row 1 the preview fails a second time, which makes two errors, and the 99
            // wide picture of row 2 remains shown.
            QTest::keyClick(list(), Qt::Key_Up);
            QCOMPARE(run.dialogs->errors.size(), 2);
            QCOMPARE(previewWidth(), 99);
            // A click on the path lands in the comment column: only comments are edited.
            const QRect keyCell = list()->visualItemRect(list()->item(1, 0));
            QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, keyCell.center());
            QCOMPARE(list()->Row(), 2);
            QCOMPARE(list()->currentColumn(), 1);
            typeComment("typed");
            QCOMPARE(keys(), QStringList({text, p}));
            QCOMPARE(values(), QStringList({"", "typed"}));
        });
    }
};

// Supplies main() with a QApplication and runs the slots above. The moc include after it is needed
// because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
