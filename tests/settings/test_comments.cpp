// The comment window: font and translucency from the settings, Esc and the close box.
#include "SettingsRun.h"

#include "platform/controls/Label.h"
#include "platform/controls/Menus.h"
#include "platform/controls/TrackBar.h"
#include "platform/graphics/Font.h"
#include "viewer/CommentWindow.h"
#include "viewer/MainWindow.h"

#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

// Starts the program on a small settings file through SettingsRun and checks the comment window
// that results, by way of the global forms frmComments and frmMain. Settings flow from the file
// into the label's font and the window's translucency, while the comment's text comes from the
// main window's label when F6 is pressed. Hiding must never destroy the window, because later
// steps read its label again.
class TestComments : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_ini;

private slots:
    void init()
    {
        m_ini = m_dir.filePath(QStringLiteral("lumerama.ini"));
        QFile::remove(m_ini);
    }
    // Runs after the test's local SettingsRun is destroyed, so the shutdown still has the scripted
    // dialogs in place.
    void cleanup() { plat::setDialogs(nullptr); }

    void translucencyMapping_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("blend");
        QTest::addColumn<int>("value");
        QTest::newRow("0") << 0 << true << 1;
        QTest::newRow("1") << 1 << true << 2;
        QTest::newRow("254") << 254 << true << 255;
        // The last position switches blending off instead of giving 256. The -1 is a filler that
        // the test does not compare when blend is false.
        QTest::newRow("255") << 255 << false << -1;
    }
    void translucencyMapping()
    {
        QFETCH(int, position);
        QFETCH(bool, blend);
        QFETCH(int, value);
        SettingsRun run(m_ini);
        // Below 255 the blend value is the position plus one: 0 gives 1 and 254 gives 255, so the
        // window never becomes wholly invisible.
        frmComments->SetTranslucency(position);
        QCOMPARE(frmComments->AlphaBlend(), blend);
        if (blend) {
            QCOMPARE(frmComments->AlphaBlendValue(), value);
            QCOMPARE(frmComments->windowOpacity(), value / 255.0);
        } else {
            QCOMPARE(frmComments->windowOpacity(), 1.0);
        }
    }

    void creationTakesTheSettings()
    {
        // 32768 is 0x008000, 128 in the green byte, hence QColor(0, 128, 0). Style 3 is bold plus
        // italic, and Alpha 0 becomes blend value 1.
        writeBytes(m_ini, "[Settings]\nFont=DejaVu Serif\nFontSize=22\nFontColor=32768\nFontStyle=3\nAlpha=0\n");
        SettingsRun run(m_ini);
        const plat::TFont font = plat::fontOf(frmComments->LabelComments);
        QCOMPARE(font, (plat::TFont{"DejaVu Serif", 22, plat::clGreen, plat::fsBold | plat::fsItalic}));
        QCOMPARE(frmComments->LabelComments->palette().color(QPalette::WindowText), QColor(0, 128, 0));
        QCOMPARE(frmComments->AlphaBlend(), true);
        QCOMPARE(frmComments->AlphaBlendValue(), 1);
        QVERIFY(frmComments->isHidden());
    }

    void windowShape()
    {
        SettingsRun run(m_ini);
        QVERIFY(frmComments->windowFlags() & Qt::WindowStaysOnTopHint);
        // The mask is needed because Qt's window types share bits: a plain test against Qt::Tool
        // would also be nonzero for an ordinary window.
        QCOMPARE(frmComments->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        QCOMPARE(frmComments->Caption(), QString());
        QVERIFY(frmComments->LabelComments->wordWrap());
        QCOMPARE(frmComments->LabelComments->alignment(), Qt::AlignCenter);
        frmComments->resize(300, 50);
        frmComments->show();
        QCOMPARE(frmComments->LabelComments->geometry(), frmComments->rect());
    }

    void f6ShowsAndHidesWithTheCurrentComment()
    {
        writeBytes(m_ini, "[Settings]\nFontSize=30\n");
        SettingsRun run(m_ini);
        frmMain->mnuComment->setEnabled(true); // as a collection's opening does
        frmMain->mnuComments->setEnabled(true);
        frmMain->show();
        frmMain->LabelComent->setCaption("first comment");
        QTest::keyClick(frmMain, Qt::Key_F6);
        QVERIFY(frmComments->isVisible());
        QCOMPARE(frmComments->LabelComments->Caption(), QString("first comment"));
        QCOMPARE(frmComments->LabelComments->font().pointSize(), 30);
        // The main window caps its comment line at 12 points, while the comment window takes the
        // full 30.
        QCOMPARE(frmMain->LabelComent->font().pointSize(), 12);
        frmMain->LabelComent->setCaption("second comment");
        // Showing the comment window can move the activation to it, so the main window is made
        // active again before the next key.
        frmMain->activateWindow();
        QTest::keyClick(frmMain, Qt::Key_F6); // hides, the text refreshed first
        QVERIFY(!frmComments->isVisible());
        QCOMPARE(frmComments->LabelComments->Caption(), QString("second comment"));
        QTest::keyClick(frmMain, Qt::Key_F6);
        QVERIFY(frmComments->isVisible());
    }

    void escAndCloseBoxHide()
    {
        SettingsRun run(m_ini);
        frmComments->LabelComments->setCaption("a comment");
        frmComments->show();
        QTest::keyClick(frmComments, Qt::Key_A);
        QTest::keyClick(frmComments, Qt::Key_F6);
        QVERIFY(frmComments->isVisible());
        QTest::keyClick(frmComments, Qt::Key_Escape);
        QVERIFY(!frmComments->isVisible());
        frmComments->show();
        // close() reports success, yet the form must survive it, as the label is read again below.
        QVERIFY(frmComments->close());
        QVERIFY(!frmComments->isVisible());
        QCOMPARE(frmComments->LabelComments->Caption(), QString("a comment")); // hidden, not gone
    }

    void commentWindowHasNoCaption()
    {
        SettingsRun run(m_ini);
        frmComments->show();
        QCoreApplication::processEvents();
        QCOMPARE(frmComments->Caption(), QString());
        // What reaches the window system: nothing visible, and never the program's name,
        // which the platform puts in place of an empty title.
        const QString title = frmComments->windowHandle()->title();
        // An empty title would let the platform's replacement in, so the title must hold
        // characters, each from the format category, which draws nothing.
        QVERIFY(!title.isEmpty());
        for (QChar c : title)
            QCOMPARE(c.category(), QChar::Other_Format);
        frmComments->hide();
    }
};

QTEST_MAIN(TestComments)
#include "test_comments.moc"
