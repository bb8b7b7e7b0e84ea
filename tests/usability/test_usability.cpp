// The main window and the comment window as a user meets them.
#include "../viewer/ViewerFixture.h"

#include "platform/controls/Label.h"
#include "viewer/Comments.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocument>
#include <QToolTip>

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
            text += plat::encodeName(picture) + '^' + comments[i] + "^\r\n";
        }
        const QString glr = path(name + QStringLiteral(".glr"));
        writeBytes(glr, text);
        return glr;
    }

    static void open(ViewerRun& run, const QString& glr)
    {
        run.answer(glr);
        ViewerRun::click(frmMain->mnuOpen);
        QCoreApplication::processEvents();
    }

    // The text a tool tip shows, as plain text.
    static QString shownToolTip(QWidget* control)
    {
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(control, &help);
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) {
                QTextDocument document;
                const QString text = w->property("text").toString();
                if (Qt::mightBeRichText(text))
                    document.setHtml(text);
                else
                    document.setPlainText(text);
                return document.toPlainText();
            }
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
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(file).center());
        QMenu* menu = file->menu();
        QTRY_VERIFY(menu->isVisible());
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());

        // The next Esc goes wherever the keyboard focus now is, as a user's key does.
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : frmMain;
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
        QVERIFY(!title.isEmpty());
        for (QChar c : title)
            QCOMPARE(c.category(), QChar::Other_Format);
        frmComments->hide();
    }

    void escReachingTheMenuBarGoesToTheForm()
    {
        ViewerRun run;
        open(run, collection(QStringLiteral("bar"), {"one"}));
        frmMain->mnuFullScreen1Click();
        QMenuBar* bar = frmMain->findChild<QMenuBar*>();
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Escape);
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
        QVERIFY(!bar->hasFocus());
    }
};

QTEST_MAIN(TestUsability)
#include "test_usability.moc"
