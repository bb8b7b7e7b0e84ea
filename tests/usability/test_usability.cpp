// The main window and the comment window as a user meets them.
#include "../viewer/ViewerFixture.h"

#include "platform/controls/Hint.h"
#include "platform/controls/Label.h"
#include "platform/system/Application.h"
#include "viewer/CommentWindow.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>
#include <QToolTip>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// Drives the main and comment windows through their menus, keys and labels and checks what a user
// would see. A test starts with its own ViewerRun, which resets the units and starts the program,
// and whose destructor shuts it down again, so the forms are used while run is in scope. Bitmaps
// and .glr files are written into dir, which the tests share, hence the different name stems. The
// path of a test is collection or its own file writing, then open, then checks on the forms.
class TestUsability : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // A collection of pictures with the comments given.
    QString collection(const QString& name, const QList<QByteArray>& comments)
    {
        QByteArray text;
        for (int i = 0; i < comments.size(); ++i) {
            const QString picture = path(QStringLiteral("%1-%2.bmp").arg(name).arg(i + 1));
            writePicture(picture, 20, 10);
            // Joined as bytes, not as a QString, so that a comment may hold bytes that are not
            // UTF-8. The first line of "esc" reads <dir>/esc-1.bmp^one^ and ends in CR LF.
            text += plat::encodeName(picture) + '^' + comments[i] + "^\r\n";
        }
        const QString glr = path(name + QStringLiteral(".glr"));
        writeBytes(glr, text);
        return glr;
    }

    static void open(ViewerRun& run, const QString& glr)
    {
        // The answer must be queued before the click, because the scripted dialog takes it while
        // the Open command runs.
        run.answer(glr);
        ViewerRun::click(frmMain->mnuOpen);
        QCoreApplication::processEvents();
    }

    // The text a tool tip shows, as plain text.
    static QString shownToolTip(QWidget* control)
    {
        // Sent straight to the control, so the test need not wait for the hover delay.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(control, &help);
        QCoreApplication::processEvents();
        // Qt shows tips in a private top-level widget, which can be found by its class name only.
        // A hidden one may linger, hence the visibility check.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) {
                QTextDocument document;
                const QString text = w->property("text").toString();
                // Makes the same choice as a label with automatic text format: an unescaped <b>
                // would be taken as markup here and vanish from the result, while an escaped one
                // comes back as typed.
                if (Qt::mightBeRichText(text))
                    document.setHtml(text);
                else
                    document.setPlainText(text);
                return document.toPlainText();
            }
        // With no tip on screen the null string makes a comparison with the expected text fail.
        return QString();
    }

private slots:
    void escLeavesFullScreenAfterAMenuWasClosedWithEsc()
    {
        ViewerRun run;
        open(run, collection(QStringLiteral("esc"), {"one", "two"}));
        frmMain->activateWindow();
        frmMain->setFocus();
        frmMain->mnuFullScreen1Click();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsNone);

        // A menu opened with the mouse and closed with Esc.
        QMenuBar* bar = frmMain->findChild<QMenuBar*>();
        QVERIFY(bar);
        QAction* file = bar->actions().first();
        // actionGeometry is in the bar's own coordinates, as mouseClick expects.
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(file).center());
        QMenu* menu = file->menu();
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());

        // The next Esc goes wherever the keyboard focus now is, as a user's key does.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : frmMain;
        // Closing the menu may leave the focus on the menu bar or nowhere. Sending the key to
        // frmMain directly would miss the first case.
        QTest::keyClick(focus, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
    }

    void hintsArePlainText()
    {
        ViewerRun run;
        open(run, collection(QStringLiteral("tips"), {"<b>bold</b> & <img src=\"x.png\">"}));
        QWidget* slot = frmMain->Img[1];
        QCOMPARE(shownToolTip(slot), QStringLiteral("<b>bold</b> & <img src=\"x.png\">"));
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("<b>bold</b> & <img src=\"x.png\">"));
        // A tip left visible could be the one shownToolTip finds on a later call.
        QToolTip::hideText();
    }

    void commentWindowHasNoCaption()
    {
        ViewerRun run;
        frmComments->show();
        QCoreApplication::processEvents();
        QCOMPARE(frmComments->Caption(), QString());
        // What reaches the window system: nothing visible, and never the program's name,
        // which the platform puts in place of an empty title.
        const QString title = frmComments->windowHandle()->title();
        // An empty title would pass the loop below without a single comparison.
        QVERIFY(!title.isEmpty());
        for (QChar c : title)
            QCOMPARE(c.category(), QChar::Other_Format);
        frmComments->hide();
    }

    void windows1252CommentsShowTheirCharacters()
    {
        ViewerRun run;
        // In Windows-1252 0xE9 is é, 0xE8 is è and 0x80 is the euro sign; 0x81 is unassigned and
        // is expected as U+FFFD.
        const QByteArray comment("Caf\xe9 cr\xe8me \x80 \x81");
        // The second comment is valid UTF-8 in the same file, so the encoding has to be chosen per
        // comment, not per file.
        const QString glr = collection(QStringLiteral("caf\u00e9"), {comment, "ok \xc3\xa9t\xc3\xa9"});
        open(run, glr);
        const QString shown = QStringLiteral("Caf\u00e9 cr\u00e8me \u20ac \ufffd");
        QCOMPARE(frmMain->LabelComent->Caption(), shown);
        QCOMPARE(plat::hint(frmMain->Img[1]), shown);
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
        // 0xC0 cannot occur in UTF-8, so the name has to be shown as Windows-1252, "Àé". Going
        // through decodeName gives a QString that encodeName can turn back into these bytes.
        const QString folder = plat::decodeName(plat::encodeName(path(QStringLiteral("raw"))) + "/\xc0\xe9");
        // Made with the system call because the name must reach the disk as these exact bytes. A
        // folder that exists already is accepted.
        QVERIFY(::mkdir(plat::encodeName(folder).constData(), 0755) == 0 || errno == EEXIST);
        const QString picture = folder + QStringLiteral("/p.bmp");
        writePicture(picture, 10, 10);
        const QString glr = folder + QStringLiteral("/c.glr");
        writeBytes(glr, plat::encodeName(picture) + "^x^\r\n");
        open(run, glr);
        QCOMPARE(ImageCount, 1);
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
        // The mark stands directly before the first path. If it were read as part of the name,
        // EntryPath(1) would differ from picture. The repeated line shows that a duplicate counts
        // as an entry of its own: ImageCount is 2.
        writeBytes(glr, "\xef\xbb\xbf" + line + line);
        open(run, glr);
        QCOMPARE(ImageCount, 2);
        QCOMPARE(EntryPath(1), picture);
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("caf\u00e9"));
    }

    void escReachingTheMenuBarGoesToTheForm()
    {
        ViewerRun run;
        open(run, collection(QStringLiteral("bar"), {"one"}));
        frmMain->mnuFullScreen1Click();
        QMenuBar* bar = frmMain->findChild<QMenuBar*>();
        // Puts the focus on the bar without opening a menu, so the Esc arrives at the bar itself.
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Escape);
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
        // The bar must also give up the focus, or later keys would still go to it.
        QVERIFY(!bar->hasFocus());
    }
};

// Q_OBJECT is used in a .cpp file, so the output of Qt's moc has to be included here, after the
// class.
QTEST_MAIN(TestUsability)
#include "test_usability.moc"
