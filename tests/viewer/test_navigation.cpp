#include "support/SoundServerRun.h"
#include "ViewerFixture.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"
#include "settings/SettingsDialog.h"
#include "viewer/CommentWindow.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QWheelEvent>
#include <QtEndian>
#include <map>

namespace {

// Slot k's entry, read from its hint "cN".
int shownEntry(int k)
{
    // Img is indexed from 1 like the slots. A hint "c12" gives 12; a hint that does not start with
    // c gives 0, which cannot be mistaken for an entry because entries start at 1.
    const QString hint = frmMain->Img[size_t(k)]->toolTip();
    return hint.startsWith('c') ? hint.mid(1).toInt() : 0;
}

// The enabled state of the two step buttons tells whether a further step in that direction is
// possible.
bool down() { return frmMain->BtnDown->isEnabled(); }
bool up() { return frmMain->BtnUp->isEnabled(); }

// Qt counts wheel angles in eighths of a degree, so 120 is one usual notch. Negative values step
// down the strip, positive ones step up.
void wheel(int delta)
{
    const QPointF at(300, 200);
    // The pixel delta stays empty and only the angle delta carries the movement.
    QWheelEvent e(at, frmMain->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the caller can check the result on its next line.
    QCoreApplication::sendEvent(frmMain, &e);
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // QTemporaryDir deletes the directory with its contents when the test object is destroyed.
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // n entries nav-i.bmp of width 40 + i and height 30 + i, comments "ci".
    QString collection(const QString& name, int n, const QString& ext = ".bmp")
    {
        return writeCollection(path(name + ".glr"), writeNumberedPictures(m_dir.path(), name, n, ext, 40, 30));
    }
    QString picturePath(const QString& name, int i) { return path(QStringLiteral("%1-%2.bmp").arg(name).arg(i)); }
    void open(ViewerRun& run, const QString& glr)
    {
        run.open(glr);
        QVERIFY(run.dialogs->errors.isEmpty());
    }
    // The selection as the frame, both numbers and the window's cursor number show it.
    static void verifySelected(int k)
    {
        QCOMPARE(CurrentSlot, k);
        QCOMPARE(int(frmMain->Cursor()), k);
        QCOMPARE(frmMain->ShapeCur->y(), 8 + 153 * (k - 1) - 2);
        QCOMPARE(frmMain->ShapeCur1->y(), 8 + 153 * (k - 1) - 1);
        QCOMPARE(frmMain->cursor().shape(), Qt::ArrowCursor);
    }
    static void verifyStrip()
    {
        for (int k = 1; k <= SlotCount; ++k) {
            const int e = TopIndex + k;
            if (e <= ImageCount) {
                QCOMPARE(shownEntry(k), e);
                QCOMPARE(frmMain->Img[size_t(k)]->picture().width(), 40 + e);
                QVERIFY(frmMain->Img[size_t(k)]->isEnabled());
            } else {
                QVERIFY(!frmMain->Img[size_t(k)]->isEnabled());
            }
        }
    }

private slots:
    // Runs once before the tests; if it fails, Qt Test does not run them.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // 3 entries in 5 slots, slot 2 clicked, then one step.
    void stepsFromAClickedSlot_data()
    {
        // Both rows start from slot 2 of 3, so one step reaches an end and exactly one button goes
        // dead. The slot column is the one expected after the step.
        QTest::addColumn<bool>("goDown");
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("upAfter");
        QTest::addColumn<bool>("downAfter");
        QTest::newRow("down to the last") << true << 3 << true << false;
        QTest::newRow("up to the first") << false << 1 << false << true;
    }
    void stepsFromAClickedSlot()
    {
        QFETCH(bool, goDown);
        QFETCH(int, slot);
        QFETCH(bool, upAfter);
        QFETCH(bool, downAfter);
        ViewerRun run;
        // The height is set before opening, so the three entries meet five slots and slots 4 and 5
        // stay empty.
        ViewerRun::setOuterHeight(130 + 5 * 130);
        QCOMPARE(SlotCount, 5);
        open(run, collection("three", 3));
        QTest::mouseClick(frmMain->Img[2], Qt::LeftButton);
        verifySelected(2);
        QVERIFY(up() && down());
        QCOMPARE(panel(1), QStringLiteral("Image: 2 / 3"));
        // A click shows the entry in the big picture even with follow mode off, unlike a key step.
        QCOMPARE(frmMain->Image1->picture().width(), 42);
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c2"));
        QCOMPARE(frmComments->LabelComments->Caption(), QStringLiteral("c2"));
        if (goDown)
            QTest::mouseClick(frmMain->BtnDown, Qt::LeftButton);
        else
            QTest::mouseClick(frmMain->BtnUp, Qt::LeftButton);
        verifySelected(slot);
        QCOMPARE(up(), upAfter);
        QCOMPARE(down(), downAfter);
        // All entries fit into the strip, so the step moves the frame and does not scroll.
        QCOMPARE(TopIndex, 0);
        // Disabled slots take no click.
        QTest::mouseClick(frmMain->Img[5], Qt::LeftButton);
        verifySelected(slot);
    }

    void scrollAtTheLastSlot()
    {
        ViewerRun run;
        const QString glr = collection("scroll", 5);
        open(run, glr);
        QCOMPARE(SlotCount, 3);
        // Entry 3 changes on disk: the strip copies it in memory and does not see that.
        writePicture(picturePath("scroll", 3), 99, 99);
        // Opening selects slot 1, so two steps bring the frame to slot 3, the last one, without a
        // scroll.
        QTest::keyClick(frmMain, Qt::Key_Down);
        QTest::keyClick(frmMain, Qt::Key_Down);
        verifySelected(3);
        QCOMPARE(TopIndex, 0);
        QTest::keyClick(frmMain, Qt::Key_Down);   // scrolls
        QCOMPARE(TopIndex, 1);
        verifySelected(3);
        // Width 43 instead of 99 shows that the scroll moved the picture already in memory from
        // slot 3 to slot 2 and did not read the file again.
        QCOMPARE(frmMain->Img[2]->picture().width(), 43);   // entry 3 as read at opening
        QCOMPARE(shownEntry(1), 2);
        QCOMPARE(shownEntry(2), 3);
        QCOMPARE(shownEntry(3), 4);
        QCOMPARE(frmMain->Img[3]->picture().width(), 44);   // the entering entry, read now
        QVERIFY(up() && down());
        // Space steps down just like the Down key. The strip now starts at entry 3 and slot 3
        // holds entry 5, the last one.
        QTest::keyClick(frmMain, Qt::Key_Space);
        QCOMPARE(TopIndex, 2);
        QVERIFY(!down());
        // Entry 3 gets its regular size back, so the strip checks below hold whether its picture
        // is copied or read again.
        writePicture(picturePath("scroll", 3), 43, 33);
        verifyStrip();
        // All the way back up, through the scroll at slot 1.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(frmMain, i % 2 ? Qt::Key_Up : Qt::Key_Backspace);
        // From slot 3 the first two steps move the frame to slot 1, and the next two scroll
        // TopIndex from 2 to 0.
        QCOMPARE(TopIndex, 0);
        verifySelected(1);
        QVERIFY(!up() && down());
        verifyStrip();
        // Not beyond the first entry
        QTest::keyClick(frmMain, Qt::Key_Up);
        QCOMPARE(TopIndex, 0);
        verifySelected(1);
    }

    void followModeDecidesWhatAStepShows()
    {
        ViewerRun run;
        const QString glr = collection("follow", 4);
        // Must exist before opening, which shows entry 1 and sets the audio controls for it. Four
        // bytes are enough, since the buttons depend on the file being there and not on playable
        // sound.
        writeBytes(AudioCommentFile(picturePath("follow", 1)), "RIFF");
        open(run, glr);
        QVERIFY(frmMain->btnPlay->isEnabled());
        // Off: only the frame moves.
        QTest::keyClick(frmMain, Qt::Key_Down);
        verifySelected(2);
        // The big picture, comment and panels still belong to entry 1 while the frame is on slot
        // 2: the status counts the entry on show, not the selected one.
        QCOMPARE(frmMain->Image1->picture().width(), 41);
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c1"));
        QCOMPARE(panel(1), QStringLiteral("Image: 1 / 4"));
        QCOMPARE(panel(2), picturePath("follow", 1));
        // A zoom step is a tenth of the shown size in whole pixels: 41 / 10 gives 4.
        QCOMPARE(ZoomStepX, 4);
        // Enter shows the selected slot As Is; the audio controls stay.
        frmMain->Stretch1Click();
        QTest::keyClick(frmMain, Qt::Key_Return);
        QCOMPARE(frmMain->Image1->picture().width(), 42);
        // Stretch mode was on just before, so the natural size shows that Enter switches back to
        // As Is.
        QCOMPARE(frmMain->Image1->size(), QSize(42, 32));
        QVERIFY(ViewAsIs);
        QCOMPARE(panel(1), QStringLiteral("Image: 2 / 4"));
        QCOMPARE(panel(2), picturePath("follow", 2));
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c2"));
        QCOMPARE(frmComments->LabelComments->Caption(), QStringLiteral("c2"));
        QCOMPARE(ZoomStepX, 4);
        QCOMPARE(frmMain->imgLayer->size(), QSize(42, 32));
        // Entry 2 has no audio file; the button still reflects entry 1.
        QVERIFY(frmMain->btnPlay->isEnabled());
        QVERIFY(run.sound->calls.isEmpty());
        // On: each step shows the entry.
        QTest::keyClick(frmMain, Qt::Key_M, Qt::ControlModifier);
        QTest::keyClick(frmMain, Qt::Key_Down);
        verifySelected(3);
        QCOMPARE(frmMain->Image1->size(), QSize(43, 33));
        QCOMPARE(panel(1), QStringLiteral("Image: 3 / 4"));
        QCOMPARE(panel(2), picturePath("follow", 3));
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c3"));
        QCOMPARE(frmComments->LabelComments->Caption(), QStringLiteral("c3"));
        // With follow on, a step also sets the audio controls, and entry 3 has no audio file.
        QVERIFY(!frmMain->btnPlay->isEnabled() && !frmMain->mnuPlay->Enabled());
        // Two steps up lead back to entry 1, whose audio file enables all four controls again.
        QTest::keyClick(frmMain, Qt::Key_Up);
        QTest::keyClick(frmMain, Qt::Key_Up);
        QVERIFY(frmMain->btnPlay->isEnabled() && frmMain->btnRecDel->isEnabled()
                && frmMain->mnuPlay->Enabled() && frmMain->mnurecdel->Enabled());
        QCOMPARE(panel(1), QStringLiteral("Image: 1 / 4"));
    }

    void stretchWithFollowOn()
    {
        ViewerRun run;
        open(run, collection("stretch", 3));
        frmMain->mnuFollowsClick();
        frmMain->Stretch1Click();
        // The layout pass gives the stretched picture the box's own size ...
        ViewerRun::setOuterHeight(700);
        QCOMPARE(frmMain->Image1->size(), frmMain->BordShape->size());
        // ... and a step applies the mode again: the box less 2 pixels.
        QTest::keyClick(frmMain, Qt::Key_Down);
        const QSize area = frmMain->BordShape->size() - QSize(2, 2);
        QCOMPARE(frmMain->Image1->size(), area);
        QVERIFY(ViewStretch);
        // The steps now come from the stretched size and not from the picture's own 42 x 32.
        QCOMPARE(ZoomStepX, area.width() / 10);
        QCOMPARE(ZoomStepY, area.height() / 10);
        QCOMPARE(frmMain->imgLayer->size(), area);
        // Zoom In returns to the picture's own size first, then adds those steps.
        frmMain->mnuZoomInClick();
        // If the area were 500 pixels wide, the step would be 50 and the new width 42 + 50 = 92.
        QCOMPARE(frmMain->Image1->size(), QSize(42 + area.width() / 10, 32 + area.height() / 10));
    }

    void zoomThenClickOrStep()
    {
        ViewerRun run;
        open(run, collection("zoomclick", 3));
        frmMain->mnuZoomInClick();
        // Entry 1 is 41 x 31, so the steps are 4 and 3 and the result is 45 x 34.
        QCOMPARE(frmMain->Image1->size(), QSize(41 + 4, 31 + 3));
        // A click keeps the zoomed size and shows the clicked picture in it.
        QTest::mouseClick(frmMain->Img[3], Qt::LeftButton);
        QCOMPARE(frmMain->Image1->picture().width(), 43);
        QCOMPARE(frmMain->Image1->size(), QSize(45, 34));
        // Entry 3 has the same steps, 43 / 10 = 4 and 33 / 10 = 3, so these two lines hold for
        // either picture.
        QCOMPARE(ZoomStepX, 4);
        QCOMPARE(ZoomStepY, 3);
        // A step with follow on applies As Is again: the natural size.
        frmMain->mnuFollowsClick();
        QTest::keyClick(frmMain, Qt::Key_Up);
        QCOMPARE(frmMain->Image1->size(), QSize(42, 32));
        verifySelected(2);
    }

    void tenthSlotInATallWindow()
    {
        ViewerRun run;
        ViewerRun::setOuterHeight(130 + 1500);
        QCOMPARE(SlotCount, 10);
        open(run, collection("tall", 12));
        QTest::mouseClick(frmMain->Img[10], Qt::LeftButton);
        verifySelected(10);
        QCOMPARE(panel(1), QStringLiteral("Image: 10 / 12"));
        // Two steps down scroll twice; the last entry disables Down.
        frmMain->mnuFollowsClick();
        QTest::keyClick(frmMain, Qt::Key_Down);
        QTest::keyClick(frmMain, Qt::Key_Down);
        // The frame stays on slot 10 while the strip moves, and 2 + 10 reaches the last of the 12
        // entries.
        QCOMPARE(TopIndex, 2);
        QVERIFY(!down());
        verifySelected(10);
        verifyStrip();
        QCOMPARE(panel(1), QStringLiteral("Image: 12 / 12"));
    }

    void statusShowsEntrySevenOfTwelve()
    {
        ViewerRun run;
        open(run, collection("twelve", 12));
        frmMain->mnuFollowsClick();
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(frmMain, Qt::Key_Down);
        // Checking the sum keeps this independent of how many slots the window has; six steps from
        // entry 1 lead to entry 7 with or without scrolling.
        QCOMPARE(TopIndex + CurrentSlot, 7);
        QCOMPARE(panel(1), QStringLiteral("Image: 7 / 12"));
        QCOMPARE(panel(2), picturePath("twelve", 7));
        verifyStrip();
    }

    void keysWithModifiers()
    {
        ViewerRun run;
        // Before a collection: Shift+F5 switches full screen; plain F5 is the disabled
        // slide-show item's and does nothing.
        QTest::keyClick(frmMain, Qt::Key_F5);
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
        // Escape only leaves full screen; in the normal window it changes nothing.
        QTest::keyClick(frmMain, Qt::Key_Escape);
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
        // Shift, Ctrl and Alt each make F5 a toggle, so the border style alternates over the next
        // three presses.
        QTest::keyClick(frmMain, Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsNone);
        QTest::keyClick(frmMain, Qt::Key_F5, Qt::ControlModifier);
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
        QTest::keyClick(frmMain, Qt::Key_F5, Qt::AltModifier);
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsNone);
        QTest::keyClick(frmMain, Qt::Key_Escape);
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
        QTest::keyClick(frmMain, Qt::Key_Return);   // no entry: nothing
        QVERIFY(run.dialogs->errors.isEmpty());

        open(run, collection("mods", 4, ".jpg"));
        // The step keys work the same with a modifier held: 1 to 2, 2 to 3, then back to 2.
        QTest::keyClick(frmMain, Qt::Key_Space, Qt::ShiftModifier);
        verifySelected(2);
        QTest::keyClick(frmMain, Qt::Key_Down, Qt::ShiftModifier);
        verifySelected(3);
        QTest::keyClick(frmMain, Qt::Key_Backspace, Qt::ControlModifier);
        verifySelected(2);
        // Keypad + and - zoom, the main + and - do not.
        const QSize before = frmMain->Image1->size();
        QTest::keyClick(frmMain, Qt::Key_Plus, Qt::KeypadModifier);
        // Follow mode is off, so entry 1 is still on show and grows from 41 x 31 to 45 x 34.
        QCOMPARE(frmMain->Image1->size(), before + QSize(ZoomStepX, ZoomStepY));
        QTest::keyClick(frmMain, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(frmMain->Image1->size(), before);
        QTest::keyClick(frmMain, Qt::Key_Plus);
        QCOMPARE(frmMain->Image1->size(), before);
        // Keypad zoom runs even while the zoom items are disabled.
        frmMain->mnuZoomIn->setEnabled(false);
        QTest::keyClick(frmMain, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(frmMain->Image1->size(), before + QSize(ZoomStepX, ZoomStepY));
    }

    void wheelStepsOncePerNotch()
    {
        ViewerRun run;
        open(run, collection("wheel", 6));
        wheel(-120);
        verifySelected(2);
        // The first notch moves the frame from slot 2 to 3, the second finds it on the last slot
        // and scrolls.
        wheel(-240);   // two notches
        QCOMPARE(TopIndex, 1);
        verifySelected(3);
        // The first half notch has to be kept between events; dropping it would leave TopIndex at
        // 1.
        wheel(-60);
        wheel(-60);    // half notches add up to one
        QCOMPARE(TopIndex, 2);
        wheel(120);
        verifySelected(2);
        QCOMPARE(TopIndex, 2);
        for (int i = 0; i < 5; ++i)
            wheel(120);
        // The first step reaches slot 1, the next two scroll TopIndex from 2 to 0, and the last
        // two have nowhere to go.
        QCOMPARE(TopIndex, 0);
        verifySelected(1);
        verifyStrip();
    }

    void automaticPlayOfAudioComments()
    {
        ViewerRun run;
        const QString glr = collection("audio", 3);
        // The audio comment lies beside the picture under the same base name with the extension
        // .wav.
        const QString wav2 = AudioCommentFile(picturePath("audio", 2));
        QCOMPARE(wav2, path("audio-2.wav"));
        QVERIFY(QFile::copy(FIXTURES_DIR "/viewer/beep.wav", wav2));
        open(run, glr);
        // Entry 1 is on show and has no audio file.
        QVERIFY(!frmMain->btnPlay->isEnabled());
        // A step plays only with this box ticked and follow mode on; the end of the test switches
        // each off in turn.
        frmSettings->chkAutoCom->setChecked(true);
        frmMain->mnuFollowsClick();
        QTest::keyClick(frmMain, Qt::Key_Down);
        // The test's player writes down its calls instead of making sound, so the list shows what
        // was played and how often.
        QCOMPARE(run.sound->calls, QStringList({"play " + wav2}));
        QTest::keyClick(frmMain, Qt::Key_Down);   // no audio file: nothing played
        QCOMPARE(run.sound->calls.size(), 1);
        QVERIFY(!frmMain->btnPlay->isEnabled());
        QTest::mouseClick(frmMain->Img[2], Qt::LeftButton);
        QCOMPARE(run.sound->calls, QStringList({"play " + wav2, "play " + wav2}));
        QVERIFY(frmMain->btnPlay->isEnabled() && frmMain->mnurecdel->Enabled());
        QTest::keyClick(frmMain, Qt::Key_Return);   // Enter plays nothing
        QCOMPARE(run.sound->calls.size(), 2);
        // Unticked: the controls follow, nothing plays.
        frmSettings->chkAutoCom->setChecked(false);
        // Up shows entry 1 and Down shows entry 2 again, which would add a third call if the box
        // were still ticked.
        QTest::keyClick(frmMain, Qt::Key_Up);
        QTest::keyClick(frmMain, Qt::Key_Down);
        QVERIFY(frmMain->btnPlay->isEnabled());
        QCOMPARE(run.sound->calls.size(), 2);
        // With follow off a step leaves them as they were.
        frmSettings->chkAutoCom->setChecked(true);
        frmMain->mnuFollowsClick();
        QTest::keyClick(frmMain, Qt::Key_Down);
        // The frame is on entry 3, which has no audio file, but the button still belongs to entry
        // 2, the one on show.
        QVERIFY(frmMain->btnPlay->isEnabled());
        QCOMPARE(run.sound->calls.size(), 2);
    }

    void automaticPlayOnTheSoundServer()
    {
        REQUIRE_SOUND_DEVICE(QMediaDevices::defaultAudioOutput());
        ViewerRun run;
        plat::setSoundPlayer(nullptr);   // the real player
        const QString glr = collection("server", 2);
        // Two seconds of 8000 Hz, 8-bit mono, from the short fixture's header.
        QFile beep(FIXTURES_DIR "/viewer/beep.wav");
        QVERIFY(beep.open(QIODevice::ReadOnly));
        QByteArray wav = beep.readAll();
        const quint32 samples = 16000;
        wav = wav.left(44) + QByteArray(int(samples), char(128 + 30));
        qToLittleEndian<quint32>(36 + samples, wav.data() + 4);
        qToLittleEndian<quint32>(samples, wav.data() + 40);
        writeBytes(AudioCommentFile(picturePath("server", 2)), wav);
        open(run, glr);
        frmSettings->chkAutoCom->setChecked(true);
        frmMain->mnuFollowsClick();
        QVERIFY(!plat::soundPlayer().isPlaying());
        QTest::keyClick(frmMain, Qt::Key_Down);
        QTRY_VERIFY_WITH_TIMEOUT(plat::soundPlayer().isPlaying(), 5000);
        plat::soundPlayer().stop();
        QTRY_VERIFY(!plat::soundPlayer().isPlaying());
    }

    // Files removed while the collection is open, one while its picture is in the strip,
    // one before it scrolls in. Every picture differs in size and colour, so a slot that
    // kept or copied the wrong picture shows. A slot whose file is gone shows no picture
    // and carries its own entry's hint.
    void picturesGoneWhileTheStripScrolls()
    {
        ViewerRun run;
        QByteArray text;
        std::map<int, plat::Bitmap> pictures;
        for (int i = 1; i <= 6; ++i) {
            writePicture(picturePath("gone", i), 40 + 7 * i, 30 + 3 * i, 40 * i, 250 - 40 * i, 30 * i);
            plat::Picture p;
            p.loadFromFile(picturePath("gone", i));
            pictures[i] = p.graphic()->toBitmap24();
            text += plat::encodeName(picturePath("gone", i)) + "^c" + QByteArray::number(i) + "^\r\n";
        }
        writeBytes(path("gone.glr"), text);
        open(run, path("gone.glr"));
        QCOMPARE(SlotCount, 3);
        frmMain->mnuFollowsClick();
        // Slot k shows entry TopIndex + k: its hint, and its picture or none.
        const auto verifySlots = [&](std::initializer_list<bool> shown) {
            int k = 1;
            for (bool picture : shown) {
                const int e = TopIndex + k;
                plat::TImage* slot = frmMain->Img[size_t(k)];
                QCOMPARE(shownEntry(k), e);
                QVERIFY(slot->isEnabled());
                if (picture)
                    QVERIFY2(slot->picture().graphic() && slot->picture().graphic()->toBitmap24() == pictures[e],
                             qPrintable(QStringLiteral("slot %1").arg(k)));
                else
                    QVERIFY2(!slot->picture().graphic(), qPrintable(QStringLiteral("slot %1").arg(k)));
                ++k;
            }
        };
        QVERIFY(QFile::remove(picturePath("gone", 3)));
        QTest::keyClick(frmMain, Qt::Key_Down);
        QTest::keyClick(frmMain, Qt::Key_Down);
        QVERIFY(QFile::remove(picturePath("gone", 5)));
        // The scroll skips the copy for entry 3, whose file is gone.
        QTest::keyClick(frmMain, Qt::Key_Down);
        QCOMPARE(TopIndex, 1);
        verifySlots({true, false, true});
        QVERIFY(run.dialogs->errors.isEmpty());
        // Entry 5 scrolls in: the message names its file; the step shows the entry.
        QTest::keyClick(frmMain, Qt::Key_Down);
        QCOMPARE(run.dialogs->errors, QStringList({"File not found: " + picturePath("gone", 5)}));
        QCOMPARE(TopIndex, 2);
        verifySlots({false, true, false});
        QCOMPARE(panel(1), QStringLiteral("Image: 5 / 6"));
        QVERIFY(!frmMain->Image1->picture().graphic());
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c5"));
        QTest::keyClick(frmMain, Qt::Key_Down);
        QCOMPARE(TopIndex, 3);
        verifySlots({true, false, true});
        QCOMPARE(panel(1), QStringLiteral("Image: 6 / 6"));
        QVERIFY(!down());
        // Back up through the scroll at slot 1: entry 3 enters and fails in turn.
        QTest::keyClick(frmMain, Qt::Key_Up);
        QTest::keyClick(frmMain, Qt::Key_Up);
        QCOMPARE(run.dialogs->errors.size(), 1);
        QTest::keyClick(frmMain, Qt::Key_Up);
        QCOMPARE(TopIndex, 2);
        QCOMPARE(run.dialogs->errors.last(), "File not found: " + picturePath("gone", 3));
        verifySlots({false, true, false});
        QCOMPARE(panel(1), QStringLiteral("Image: 3 / 6"));
    }
};

// Supplies main(), which runs the private slots as tests. The .moc include below is needed because
// a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestNavigation)
#include "test_navigation.moc"
