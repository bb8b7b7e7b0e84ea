// Pictures that cannot be loaded into the strip: their slot stays empty, and the commands
// on the selected picture do nothing for it, so no other picture lands in their file.
#include "ViewerFixture.h"

#include "effects/EffectsDialog.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Label.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/TrackBar.h"
#include "platform/system/Application.h"
#include "viewer/FrameDialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <functional>

Q_DECLARE_METATYPE(std::function<void()>)

namespace {

// Runs a command; a modal dialog it shows is noted and left by its OK, the effects
// dialog after brightness +20.
bool showsADialog(const std::function<void()>& command)
{
    bool shown = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (frmEffects->isModalShowing()) {
            shown = true;
            frmEffects->BrightBar->setPosition(20);
            plat::guard([] { frmEffects->butApplyClick(); });
        }
        if (frmLayer->isModalShowing()) {
            shown = true;
            plat::guard([] { frmLayer->btnOKClick(); });
        }
    });
    poll.start();
    command();
    QCoreApplication::processEvents();
    return shown;
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QTest::keyClick(frmMain, k, modifiers);
}

} // namespace

class TestFailedPictures : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // g1, g2, g3, good.bmp and bad.bmp (the first 5000 bytes of a bitmap), comments "ci".
    QString recipe()
    {
        QStringList pictures;
        const QStringList names{"g1.bmp", "g2.bmp", "g3.bmp", "good.bmp"};
        for (int i = 0; i < names.size(); ++i) {
            writePicture(path(names[i]), 60 + 10 * i, 50, 30 * i, 200 - 30 * i, 90);
            pictures << path(names[i]);
        }
        writePicture(path("whole.bmp"), 120, 90, 10, 20, 30);
        writeBytes(path("bad.bmp"), readBytes(path("whole.bmp")).left(5000));
        return writeCollection(path("recipe.glr"), pictures << path("bad.bmp"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // No print scheduler answers: printing anything is an error that would show.
        qputenv("CUPS_SERVER", QFile::encodeName(path("no-scheduler.sock")));
    }

    // The damaged picture scrolls in: its slot is empty, carries its own hint, and the
    // message names it.
    void damagedPictureScrollsIn()
    {
        ViewerRun run;
        run.open(recipe());
        QCOMPARE(SlotCount, 3);
        frmMain->mnuFollowsClick();
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Down, Qt::NoModifier);
        QCOMPARE(run.dialogs->errors, QStringList({"Bitmap image is not valid: " + path("bad.bmp")}));
        QCOMPARE(TopIndex, 2);
        QCOMPARE(CurrentSlot, 3);
        QVERIFY(!frmMain->Img[3]->picture().graphic());
        QCOMPARE(slotHint(3), QStringLiteral("c5"));
        QCOMPARE(slotHint(2), QStringLiteral("c4"));
        QCOMPARE(frmMain->Img[2]->picture().width(), 90);
        // The step went on to show the entry selected: no picture, its comment and number.
        QVERIFY(!frmMain->Image1->picture().graphic());
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c5"));
        QCOMPARE(panel(1), QStringLiteral("Image: 5 / 5"));
        QCOMPARE(panel(2), path("bad.bmp"));
        // Back up and down again: the copying and the loading agree.
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Up, Qt::NoModifier);
        QCOMPARE(TopIndex, 1);
        QCOMPARE(run.dialogs->errors.size(), 1);
        QCOMPARE(frmMain->Img[1]->picture().width(), 70);
        QCOMPARE(frmMain->Img[3]->picture().width(), 90);
        QCOMPARE(slotHint(3), QStringLiteral("c4"));
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Down, Qt::NoModifier);
        QCOMPARE(TopIndex, 2);
        QCOMPARE(run.dialogs->errors.size(), 2);
        QVERIFY(!frmMain->Img[3]->picture().graphic());
        QCOMPARE(slotHint(3), QStringLiteral("c5"));
        QCOMPARE(frmMain->Img[2]->picture().width(), 90);
    }

    // Every command on the selected picture does nothing while its slot is empty: no
    // file written, no dialog, nothing copied, printed or started.
    void commandsOnAnEmptySlot_data()
    {
        QTest::addColumn<std::function<void()>>("command");
        QTest::newRow("effects") << std::function<void()>([] { key(Qt::Key_E); });
        QTest::newRow("effects pop-up") << std::function<void()>([] { ViewerRun::click(frmMain->mnuEffects1); });
        QTest::newRow("rotate left") << std::function<void()>([] { key(Qt::Key_L); });
        QTest::newRow("rotate right") << std::function<void()>([] { key(Qt::Key_R); });
        QTest::newRow("frame") << std::function<void()>([] { key(Qt::Key_F); });
        QTest::newRow("copy") << std::function<void()>([] { key(Qt::Key_C); });
        QTest::newRow("save as BMP") << std::function<void()>([] { ViewerRun::click(frmMain->BMP1); });
        QTest::newRow("save as JPG") << std::function<void()>([] { ViewerRun::click(frmMain->JPG1); });
        QTest::newRow("print") << std::function<void()>([] { key(Qt::Key_P); });
        QTest::newRow("external program") << std::function<void()>([] { key(Qt::Key_X); });
    }
    void commandsOnAnEmptySlot()
    {
        QFETCH(std::function<void()>, command);
        ViewerRun run;
        run.open(recipe());
        for (int i = 0; i < 4; ++i)
            key(Qt::Key_Down, Qt::NoModifier);
        QCOMPARE(run.dialogs->errors.size(), 1);
        QVERIFY(!frmMain->Img[size_t(CurrentSlot)]->picture().graphic());
        const QByteArray bad = readBytes(path("bad.bmp"));
        const QByteArray good = readBytes(path("good.bmp"));
        frmSettings->ExterText->setText(QStringLiteral("/bin/true"));
        frmSettings->chkFrames->setChecked(false);
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        run.answer(path("copy.out"));
        const size_t requests = run.dialogs->requests.size();

        QVERIFY(!showsADialog(command));
        QCOMPARE(readBytes(path("bad.bmp")), bad);
        QCOMPARE(readBytes(path("good.bmp")), good);
        QCOMPARE(run.dialogs->errors.size(), 1);
        QVERIFY(run.dialogs->messages.isEmpty());
        QCOMPARE(run.dialogs->requests.size(), requests);
        QVERIFY(!plat::fileExists(path("copy.out")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        QVERIFY(!frmMain->mnuUndo->Enabled());
        // The main view still shows entry 1, where the follow mode left it.
        QCOMPARE(frmMain->Image1->picture().width(), 60);
    }

    // Effects on all pictures stopped by a file gone since the collection was opened: the
    // message names it and says how many pictures were rewritten before it.
    void effectsOnAllStopAtAMissingFile()
    {
        ViewerRun run;
        run.open(recipe());
        QVERIFY(QFile::remove(path("g3.bmp")));
        const QByteArray g1 = readBytes(path("g1.bmp"));
        const QByteArray good = readBytes(path("good.bmp"));
        bool ran = false;
        QTimer::singleShot(0, frmEffects, [&] {
            ran = true;
            frmEffects->BrightBar->setPosition(20);
            frmEffects->CheckAll->setChecked(true);
            QTest::mouseClick(frmEffects->butApply, Qt::LeftButton);
            QVERIFY(frmEffects->isModalShowing());
            frmEffects->btnCloseClick();
        });
        key(Qt::Key_E);
        QVERIFY(ran);
        QCOMPARE(run.dialogs->errors, QStringList({"File not found: " + path("g3.bmp")
                                                   + "\nAlready rewritten: 2 of 5 pictures."}));
        QVERIFY(readBytes(path("g1.bmp")) != g1);
        // The pictures after the missing one were not reached.
        QCOMPARE(readBytes(path("good.bmp")), good);
    }
};

QTEST_MAIN(TestFailedPictures)
#include "test_failed_pictures.moc"
