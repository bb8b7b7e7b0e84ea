/*
 * Plays short generated WAV files through the program's sound player and watches isPlaying to see
 * sounds start, get cut off and end. What can be checked depends on the run: most tests need an
 * output device and skip without one, while one is meant only for the run that has no server on
 * purpose. The tests share one player, which is dropped after the last of them. Playing goes on in
 * the background, so the checks wait with the event loop running.
 */
#include "support/SoundServerRun.h"
#include "platform/system/SoundPlayer.h"
#include "slideshow/WaveFixture.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// An 8000 Hz, 8-bit, mono PCM WAV file of the given length.
void writeWave(const QString& path, int milliseconds)
{
    // 8000 samples a second of one byte each make 8 bytes a millisecond, so 200 ms need 1600
    // bytes. A failure here is recorded but returns only from this helper, not from the calling
    // test.
    QVERIFY(writeWaveFile(path, WaveHeader{}, quint32(8 * milliseconds)));
}


} // namespace

class TestSound : public QObject {
    Q_OBJECT

private slots:
    void playsCutsAndStops()
    {
        REQUIRE_SOUND_DEVICE(QMediaDevices::defaultAudioOutput());
        QTemporaryDir dir;
        writeWave(dir.path() + "/long.wav", 3000);
        writeWave(dir.path() + "/other.wav", 3000);
        plat::SoundPlayer& player = plat::soundPlayer();
        QElapsedTimer clock;
        clock.start();
        player.play(dir.path() + "/long.wav");
        QVERIFY(clock.elapsed() < 1000); // asynchronous: play returns at once
        QTRY_VERIFY(player.isPlaying());
        // Comes while the first file, three seconds long, should still be sounding, so the player
        // has to change over in the middle.
        player.play(dir.path() + "/other.wav");
        QTRY_VERIFY(player.isPlaying());
        player.stop();
        // Checked without waiting: once stop returns, the player must already say that it is
        // silent.
        QVERIFY(!player.isPlaying());
    }

    void shortSoundEnds()
    {
        if (noServerRun() || QMediaDevices::defaultAudioOutput().isNull())
            QSKIP("no sound server");
        QTemporaryDir dir;
        writeWave(dir.path() + "/short.wav", 200);
        plat::soundPlayer().play(dir.path() + "/short.wav");
        QTRY_VERIFY_WITH_TIMEOUT(!plat::soundPlayer().isPlaying(), 10000);
    }

    // A missing or damaged file gives the default sound, a short one; no name gives none.
    void badFilesGiveTheDefaultSound()
    {
        QTemporaryDir dir;
        QFile junk(dir.path() + "/junk.wav");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The length is given because the data holds zero bytes, at the first of which a plain
        // string would end.
        const QByteArray header("RIFF\x10\0\0\0WAVEfmt \xff\xff\xff\xff", 20);
        junk.write(header);
        junk.close();
        writeWave(dir.path() + "/good.wav", 2000);
        plat::SoundPlayer& player = plat::soundPlayer();
        // Needs no device, so it comes before the branch and is checked in every run.
        player.play(QString());
        QVERIFY(!player.isPlaying());
        if (noServerRun() || QMediaDevices::defaultAudioOutput().isNull()) {
            // Lacking a device is accepted in the run without a server and on a machine where none
            // was promised, but not when the private server was announced.
            QVERIFY2(noServerRun() || !qEnvironmentVariableIsSet("LUMERAMA_SOUND_SERVER"),
                     "the private sound server is not reached");
            player.play(dir.path() + "/missing.wav");
            player.play(junk.fileName());
            QVERIFY(!player.isPlaying());
            QSKIP("no sound server: the default sound and the good file after it are not checked");
        }
        for (const QString& bad : {dir.path() + "/missing.wav", junk.fileName()}) {
            player.play(bad);
            // Each bad file must first be heard and then end before the next is played; otherwise
            // the sound of one could pass for that of the other.
            QTRY_VERIFY(player.isPlaying());
            QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 5000);
        }
        // The player still plays a good file right after the bad ones, for its length.
        player.play(dir.path() + "/good.wav");
        QTRY_VERIFY(player.isPlaying());
        // One second into the two-second file it must still be playing, so a sound that breaks off
        // early is noticed.
        QTest::qWait(1000);
        QVERIFY(player.isPlaying());
        player.stop();
        QVERIFY(!player.isPlaying());
    }

    void noServer()
    {
        if (!noServerRun())
            QSKIP("only in the run without a sound server");
        QTemporaryDir dir;
        writeWave(dir.path() + "/a.wav", 500);
        QElapsedTimer clock;
        clock.start();
        plat::soundPlayer().play(dir.path() + "/a.wav");
        plat::soundPlayer().stop();
        plat::soundPlayer().play(dir.path() + "/a.wav");
        // Lets the event loop run, so that work the player has put off gets its chance to go wrong
        // before the last stop.
        QTest::qWait(200);
        plat::soundPlayer().stop();
        QVERIFY(!plat::soundPlayer().isPlaying());
        // The calls must not hang waiting for a server: the whole sequence, 200 ms of waiting
        // included, stays under five seconds.
        QVERIFY(clock.elapsed() < 5000);
    }

    // Runs once after the last test, while the application object still exists.
    void cleanupTestCase() { plat::setSoundPlayer(nullptr); }
};

QTEST_MAIN(TestSound)
#include "test_sound.moc"
