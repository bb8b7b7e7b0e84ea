// The slide show and the spoken comments of the main window, on real files.
#include "support/SoundServerRun.h"
#include "WaveFixture.h"
#include "viewer/ViewerFixture.h"
#include "support/ScriptedDialogs.h"
#include "support/PrivateSoundServer.h"
#include "support/RecordingSoundPlayer.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/Timer.h"
#include "platform/controls/ToolBar.h"
#include "platform/system/Application.h"
#include "platform/system/WaveFile.h"
#include "platform/system/WaveRecorder.h"

#include <QAudioDevice>
#include <QMediaDevices>

#include <climits>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Information boxes and errors, each with the number of sound calls made before it; an
// error box can run a tick of the show while it is open, as the message loop does.
class WatchingDialogs : public plat::ScriptedDialogs {
public:
    plat::RecordingSoundPlayer* sound = nullptr;
    QList<int> soundCallsAtMessage;
    std::function<void()> whileErrorOpen;

    void showMessage(QWidget* parent, const QString& text) override
    {
        soundCallsAtMessage << int(sound->calls.size());
        plat::ScriptedDialogs::showMessage(parent, text);
    }
    void showError(QWidget* parent, const QString& text) override
    {
        plat::ScriptedDialogs::showError(parent, text);
        if (whileErrorOpen)
            whileErrorOpen();
    }
};

int currentEntry() { return TopIndex + CurrentSlot; }

// One tick of the show timer, run as the timer runs it.
void tick() { plat::guard(frmMain->TimerSlide->OnTimer); }

void pressF5() { QTest::keyClick(frmMain, Qt::Key_F5); }

bool showRuns() { return frmMain->TimerSlide->Enabled(); }

// The commands a running show takes away, all enabled or all disabled.
bool showCommands(bool enabled)
{
    TfrmMain* m = frmMain;
    for (bool e : {m->mnuEffects->Enabled(), m->mnuEffects1->Enabled(), m->btnEffect->isEnabled(),
                   m->mnuFollows->Enabled(), m->btnFollow->isEnabled()})
        if (e != enabled)
            return false;
    return true;
}

// The four controls of an existing audio comment, all enabled or all disabled.
bool audioCommands(bool enabled)
{
    TfrmMain* m = frmMain;
    for (bool e : {m->btnPlay->isEnabled(), m->btnRecDel->isEnabled(), m->mnuPlay->Enabled(),
                   m->mnurecdel->Enabled()})
        if (e != enabled)
            return false;
    return true;
}

QImage rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

QImage glyphOfStore(plat::TImage* store) { return rgb(store->picture().bitmap().toImage()); }
QImage recGlyph() { return rgb(frmMain->btnRec->icon().pixmap(16, 16).toImage()); }

bool serverReached()
{
    return !QMediaDevices::defaultAudioInput().isNull();
}


} // namespace

class TestSlideShow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<ViewerRun> m_run;
    // A server of this test's own where none is named (the run as an unprivileged user).
    std::unique_ptr<PrivateSoundServer> m_server;
    WatchingDialogs* m_dialogs = nullptr;

    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString picture(int i, const QString& ext = ".bmp") const { return path(QStringLiteral("p-%1%2").arg(i).arg(ext)); }

    // A run with a collection of n pictures p1 .. pn open, entry 1 selected.
    void start(int n, const QString& ext = ".bmp")
    {
        m_run = std::make_unique<ViewerRun>();
        auto dialogs = std::make_unique<WatchingDialogs>();
        m_dialogs = dialogs.get();
        m_dialogs->sound = m_run->sound;
        m_run->dialogs = m_dialogs;
        plat::setDialogs(std::move(dialogs));
        openCollection(*m_run, path("show.glr"), writeNumberedPictures(m_dir.path(), "p", n, ext, 30, 20));
        frmSettings->chkAuto->setChecked(false);
        frmSettings->edDelay->setText("1");
    }

private slots:
    void cleanup()
    {
        m_run.reset();
        plat::setWaveRecorder(nullptr);
        for (const QString& f : QDir(m_dir.path()).entryList(QDir::Files))
            QFile::remove(path(f));
    }

    // The first show steps after 5 seconds, then at the delay; the next show of the run
    // starts with that delay. Each show steps with the view following the selection and
    // without the Effects and follow commands; they come back at the stop.
    void firstStepThenDelay()
    {
        start(5);
        QVERIFY(!FollowCursor);
        pressF5();
        QVERIFY(showRuns());
        QCOMPARE(frmMain->TimerSlide->Interval(), 5000);
        QVERIFY(frmMain->TimerSlide->remainingTime() > 4000);
        QVERIFY(FollowCursor && frmMain->mnuFollows->Checked() && frmMain->btnFollow->Down());
        QVERIFY(showCommands(false));
        QVERIFY(frmMain->btnSlideShow->Down());

        tick();
        QCOMPARE(currentEntry(), 2);
        QCOMPARE(panel(1), MsgImage + "2 / 5");
        QCOMPARE(frmMain->TimerSlide->Interval(), 1000);
        QVERIFY(frmMain->TimerSlide->remainingTime() <= 1100);
        // From here on the timer's own ticks step, once a second.
        QTRY_COMPARE_WITH_TIMEOUT(currentEntry(), 3, 3000);
        QVERIFY(m_dialogs->messages.isEmpty());

        pressF5();
        QVERIFY(!showRuns());
        QCOMPARE(m_dialogs->messages, QStringList({"Slide Show finished"}));
        QVERIFY(showCommands(true));
        QVERIFY(!frmMain->btnSlideShow->Down());
        QVERIFY(FollowCursor);
        const int stoppedAt = currentEntry();
        QTest::qWait(1300);
        QCOMPARE(currentEntry(), stoppedAt);

        ViewerRun::click(frmMain->mnuSlideShow);
        QCOMPARE(frmMain->TimerSlide->Interval(), 1000);
        QVERIFY(frmMain->TimerSlide->remainingTime() <= 1100);
        QVERIFY(FollowCursor); // already on: not switched off
        ViewerRun::click(frmMain->mnuSlideShow);
    }

    // A delay of 0 takes the first step and then stands until the command stops the show.
    void delayZeroStands()
    {
        start(4);
        frmSettings->edDelay->setText("0");
        pressF5();
        tick();
        QCOMPARE(currentEntry(), 2);
        QVERIFY(showRuns());
        QVERIFY(!frmMain->TimerSlide->isTicking());
        QTest::qWait(200);
        QCOMPARE(currentEntry(), 2);
        QVERIFY(m_dialogs->messages.isEmpty());
        pressF5();
        QCOMPARE(m_dialogs->messages, QStringList({"Slide Show finished"}));
        QVERIFY(!showRuns());
    }

    // At the last entry the show ends at its next tick, without a step: the background
    // sound stops before the message, the tool button and follow mode stay as they are.
    // A stop by F5 stops the sound only after its message.
    void endAndStopWithBackgroundSound()
    {
        start(2);
        const QString wav = path("back.wav");
        QVERIFY(writeWaveFile(wav, {}, 800));
        frmSettings->chkBckgr->setChecked(true);
        frmSettings->wavName->setText(wav);

        QTest::keyClick(frmMain, Qt::Key_Down); // the last entry, with follow off
        pressF5();
        QCOMPARE(m_run->sound->calls, QStringList({"play " + wav}));
        tick();
        QCOMPARE(currentEntry(), 2);
        QVERIFY(!showRuns());
        QCOMPARE(m_run->sound->calls, QStringList({"play " + wav, "stop"}));
        QCOMPARE(m_dialogs->messages, QStringList({"Slide Show finished"}));
        QCOMPARE(m_dialogs->soundCallsAtMessage, QList<int>({2})); // stopped before the message
        QVERIFY(showCommands(true));
        QVERIFY(frmMain->btnSlideShow->Down());
        QVERIFY(FollowCursor);

        // Started again (the button is still down, F5 lifts it), stopped by F5.
        m_run->sound->calls.clear();
        pressF5();
        QVERIFY(showRuns());
        QVERIFY(!frmMain->btnSlideShow->Down());
        pressF5();
        QCOMPARE(m_run->sound->calls, QStringList({"play " + wav, "stop"}));
        QCOMPARE(m_dialogs->soundCallsAtMessage, QList<int>({2, 1})); // stopped after it

        // No sound without a name, or with the box cleared.
        m_run->sound->calls.clear();
        frmSettings->wavName->setText("");
        pressF5();
        pressF5();
        frmSettings->wavName->setText(wav);
        frmSettings->chkBckgr->setChecked(false);
        pressF5();
        pressF5();
        QCOMPARE(m_run->sound->calls, QStringList({"stop", "stop"}));
    }

    // With audio comments played automatically no background sound plays, and each step
    // plays the new entry's comment where one exists.
    void automaticCommentsSuppressBackground()
    {
        start(3);
        const QString back = path("back.wav");
        QVERIFY(writeWaveFile(back, {}, 800));
        QVERIFY(writeWaveFile(AudioCommentFile(picture(2)), {}, 800));
        frmSettings->chkBckgr->setChecked(true);
        frmSettings->wavName->setText(back);
        frmSettings->chkAutoCom->setChecked(true);
        pressF5();
        QVERIFY(m_run->sound->calls.isEmpty());
        tick();
        QCOMPARE(m_run->sound->calls, QStringList({"play " + path("p-2.wav")}));
        QVERIFY(audioCommands(true));
        tick();
        QCOMPARE(m_run->sound->calls.size(), 1);
        QVERIFY(audioCommands(false));
        tick();
        QCOMPARE(m_run->sound->calls, QStringList({"play " + path("p-2.wav"), "stop"}));
    }

    // Full screen at the start only with chkAuto ticked and a sizeable window; no stop
    // leaves full screen.
    void fullScreenWithChkAuto()
    {
        start(3);
        pressF5();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsSizeable);
        pressF5();

        frmSettings->chkAuto->setChecked(true);
        pressF5();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsNone);
        pressF5();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsNone);
        // Started in full screen: it stays.
        pressF5();
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsNone);
        tick();
        tick();
        tick(); // the end
        QVERIFY(!showRuns());
        QCOMPARE(frmMain->BorderStyle(), TBorderStyle::bsNone);
    }

    // The tool button runs the command and then inverts its Down once more: a show started
    // or stopped with it leaves Down as it was; F5 inverts it.
    void toolButtonDown()
    {
        start(3);
        frmMain->btnSlideShow->click();
        QVERIFY(showRuns());
        QVERIFY(!frmMain->btnSlideShow->Down());
        frmMain->btnSlideShow->click();
        QVERIFY(!showRuns());
        QVERIFY(!frmMain->btnSlideShow->Down());
        pressF5();
        QVERIFY(frmMain->btnSlideShow->Down());
        frmMain->btnSlideShow->click();
        QVERIFY(!showRuns());
        QVERIFY(frmMain->btnSlideShow->Down());
        QCOMPARE(m_dialogs->messages.size(), 2);
        // While a show runs, the follow command's shortcut does nothing.
        pressF5();
        QTest::keyClick(frmMain, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(FollowCursor);
        pressF5();
    }

    // The delay in force from a tick on: seconds as milliseconds, a negative delay standing
    // like 0, one too long for the timer held at the longest interval it takes.
    void delayInForce_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<int>("interval");
        QTest::newRow("two seconds") << QStringLiteral("2") << 2000;
        QTest::newRow("negative") << QStringLiteral("-5") << 0;
        QTest::newRow("largest that fits") << QStringLiteral("2147483") << 2147483000;
        QTest::newRow("very large") << QStringLiteral("3000000") << INT_MAX;
        QTest::newRow("largest integer") << QStringLiteral("2147483647") << INT_MAX;
    }
    void delayInForce()
    {
        QFETCH(QString, delay);
        QFETCH(int, interval);
        start(3);
        pressF5();
        frmSettings->edDelay->setText(delay);
        tick();
        QCOMPARE(currentEntry(), 2);
        QVERIFY(m_dialogs->errors.isEmpty());
        QCOMPARE(frmMain->TimerSlide->Interval(), interval);
        QVERIFY(showRuns());
        QCOMPARE(frmMain->TimerSlide->isTicking(), interval > 0);
        QTest::qWait(100);
        QCOMPARE(currentEntry(), 2);
        pressF5();
    }

    // An empty or non-numeric delay: its error at the tick, no step, the interval kept;
    // a tick that comes while that error is still shown does nothing more.
    void badDelay_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::newRow("empty") << QString();
        QTest::newRow("letters") << QStringLiteral("x1");
    }
    void badDelay()
    {
        QFETCH(QString, delay);
        start(3);
        pressF5();
        frmSettings->edDelay->setText(delay);
        int nested = 0;
        m_dialogs->whileErrorOpen = [&] {
            if (nested++ < 3)
                tick();
        };
        tick();
        QCOMPARE(m_dialogs->errors, QStringList({QStringLiteral("'%1' is not a valid integer value").arg(delay)}));
        QCOMPARE(nested, 1);
        QCOMPARE(currentEntry(), 1);
        QCOMPARE(frmMain->TimerSlide->Interval(), 5000);
        QVERIFY(showRuns());
        // Again at the next tick; once mended the show steps.
        tick();
        QCOMPARE(m_dialogs->errors.size(), 2);
        frmSettings->edDelay->setText("2");
        tick();
        QCOMPARE(currentEntry(), 2);
        QCOMPARE(frmMain->TimerSlide->Interval(), 2000);
        pressF5();
    }

    // Record, play and delete by the buttons and the shortcuts: glyphs, images and
    // enabled states after each; a recording stopped after a step is the new entry's.
    void recordPlayDelete()
    {
        start(3);
        TfrmMain* m = frmMain;
        QVERIFY(m->btnRec->isEnabled() && m->mnuRec->Enabled() && audioCommands(false));
        QCOMPARE(m->mnuPlay->ImageIndex(), 16);
        QCOMPARE(m->mnuRec->ImageIndex(), 17);
        QCOMPARE(m->mnurecdel->ImageIndex(), 18);
        QCOMPARE(recGlyph(), glyphOfStore(m->Image2));
        QVERIFY(glyphOfStore(m->Image2) != glyphOfStore(m->Image3));

        m->btnRec->click();
        QVERIFY(Recording);
        QCOMPARE(recGlyph(), glyphOfStore(m->Image3));
        QCOMPARE(m->mnuRec->ImageIndex(), 19);
        QVERIFY(audioCommands(false));
        QTest::qWait(600);
        m->mnuFollowsClick();
        QTest::keyClick(m, Qt::Key_Down);
        QTest::qWait(600);
        QTest::keyClick(m, Qt::Key_F2, Qt::ControlModifier);
        QVERIFY(!Recording);
        QCOMPARE(recGlyph(), glyphOfStore(m->Image2));
        QCOMPARE(m->mnuRec->ImageIndex(), 17);
        // Play and Delete as the comment file exists.
        QVERIFY(audioCommands(QFile::exists(path("p-2.wav"))));
        QVERIFY(m->btnRec->isEnabled() && m->mnuRec->Enabled());
        QVERIFY(!QFile::exists(path("p-1.wav")));
        QVERIFY(m_dialogs->errors.isEmpty());
        if (serverReached()) {
            plat::WaveData wave;
            QVERIFY(plat::parseWave(readBytes(path("p-2.wav")), wave));
            QVERIFY2(wave.samples.size() >= 4000, qPrintable(QString::number(wave.samples.size())));
        } else {
            QVERIFY2(!serverExpected(), "the private sound server is not reached");
            QVERIFY(!QFile::exists(path("p-2.wav"))); // nothing recorded, nothing written
        }

        // Without a server nothing was recorded: a file for the rest of the walk.
        if (!QFile::exists(path("p-2.wav"))) {
            QVERIFY(writeWaveFile(path("p-2.wav"), {}, 800));
            QTest::keyClick(m, Qt::Key_Up);
            QTest::keyClick(m, Qt::Key_Down);
        }
        QVERIFY(audioCommands(true));
        QTest::keyClick(m, Qt::Key_F1, Qt::ControlModifier);
        m->btnPlay->click();
        QCOMPARE(m_run->sound->calls, QStringList({"play " + path("p-2.wav"), "play " + path("p-2.wav")}));

        QTest::keyClick(m, Qt::Key_F3, Qt::ControlModifier);
        QVERIFY(!QFile::exists(path("p-2.wav")));
        QVERIFY(audioCommands(false));
        QVERIFY(m->btnRec->isEnabled() && m->mnuRec->Enabled());
        // Delete of a file that does not exist: nothing reported, the same states.
        m->btnRecDel->setEnabled(true);
        m->btnRecDel->click();
        QVERIFY(audioCommands(false));
        QVERIFY(m_dialogs->errors.isEmpty() && m_dialogs->messages.isEmpty());
        // Shortcuts of disabled items do nothing.
        QTest::keyClick(m, Qt::Key_F1, Qt::ControlModifier);
        QCOMPARE(m_run->sound->calls.size(), 2);
    }

    // A comment that cannot be saved, into a full disk (the file size limit reached) or a
    // folder that takes no new file: the message names the file, Play and Delete follow
    // whether a comment file is there, and an old comment stays as it was.
    void anUnsavedCommentIsReported_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<bool>("oldComment");
        QTest::newRow("full disk") << false << false;
        QTest::newRow("full disk, old comment") << false << true;
        QTest::newRow("read-only folder") << true << false;
        QTest::newRow("read-only folder, old comment") << true << true;
    }
    void anUnsavedCommentIsReported()
    {
        QFETCH(bool, readOnlyFolder);
        QFETCH(bool, oldComment);
        if (readOnlyFolder && ::geteuid() == 0)
            QSKIP("a read-only folder refuses only an unprivileged user (scripts/test runs this as nobody)");
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
            m_server = std::make_unique<PrivateSoundServer>(QStringList{QStringLiteral("module-null-source source_name=nullsource")});
            QVERIFY2(m_server->ok(), "no sound server, and pulseaudio did not start: " + m_server->log());
            m_server->use();
        }
        if (!serverReached()) {
            QVERIFY2(!serverExpected(), "the private sound server is not reached");
            QSKIP("no sound input here");
        }
        start(2);
        const QString wav = path("p-1.wav");
        const QByteArray old = plat::waveFile({8000, 1, 8}, QByteArray(1000, char(100)));
        if (oldComment)
            writeBytes(wav, old);
        frmMain->btnRec->click();
        QTest::qWait(800);

        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        const QFile::Permissions folderMode = QFile::permissions(m_dir.path());
        if (readOnlyFolder) {
            QVERIFY(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        } else {
            rlimit limited = saved;
            limited.rlim_cur = 4000; // less than the recording
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        }
        QTest::keyClick(frmMain, Qt::Key_F2, Qt::ControlModifier);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QFile::setPermissions(m_dir.path(), folderMode);

        QVERIFY(!Recording);
        QCOMPARE(m_dialogs->errors,
                 QStringList({QStringLiteral("The spoken comment was not saved: unable to write to %1").arg(wav)}));
        QCOMPARE(readBytes(wav), oldComment ? old : QByteArray("<missing>"));
        QVERIFY(audioCommands(oldComment));
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("*.wav*"), QStringLiteral(".*wav*")}, QDir::Files | QDir::Hidden),
                 oldComment ? QStringList({QStringLiteral("p-1.wav")}) : QStringList());
    }

    // A ".jpeg" entry's comment is "..wav"; recording again replaces the file whole.
    void jpegNameAndReRecording()
    {
        if (!serverReached()) {
            QVERIFY2(!serverExpected(), "the private sound server is not reached");
            QSKIP("no sound input here");
        }
        start(2, ".jpeg");
        const QString wav = path("p-1..wav");
        QCOMPARE(AudioCommentFile(picture(1, ".jpeg")), wav);
        writeBytes(wav, QByteArray(200000, 'x'));
        frmMain->btnRec->click();
        QTest::qWait(300);
        frmMain->btnRec->click();
        plat::WaveData wave;
        QVERIFY(plat::parseWave(readBytes(wav), wave));
        QVERIFY(wave.samples.size() < 200000);
        QCOMPARE(wave.format.sampleRate, 8000);
        QCOMPARE(wave.samples.count(char(128)), wave.samples.size());
        QVERIFY(!QFile::exists(path("p-1.wav")));
    }

    // Leaving the program while recording writes no file.
    void exitWhileRecording()
    {
        start(2);
        frmMain->btnRec->click();
        QTest::qWait(300);
        m_run.reset();
        QVERIFY(!QFile::exists(path("p-1.wav")));
        QVERIFY(!plat::waveRecorder().isRecording());
    }
};

QTEST_MAIN(TestSlideShow)
#include "test_slideshow.moc"
