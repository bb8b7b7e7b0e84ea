// The sound player with files whose headers are wrong or unusual, on the real sound server.
#include "WaveFixture.h"

#include "platform/system/SoundPlayer.h"
#include "support/PrivateSoundServer.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtTest>

class TestWavePlayback : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // A server of this test's own, so that its sink plays no other test's sounds.
    std::unique_ptr<PrivateSoundServer> m_server;

    bool serverReached()
    {
        if (!QMediaDevices::defaultAudioOutput().isNull())
            return true;
        return false;
    }

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<PrivateSoundServer>();
        if (!m_server->ok()) {
            QVERIFY2(!qEnvironmentVariableIsSet("LUMERAMA_SOUND_SERVER"), "pulseaudio did not start");
            QSKIP("no pulseaudio here");
        }
        m_server->use();
        if (!serverReached()) {
            QVERIFY2(!qEnvironmentVariableIsSet("LUMERAMA_SOUND_SERVER"), "the private sound server is not reached");
            QSKIP("no sound server here");
        }
    }

    // Files the server cannot play: the default sound plays instead, the program goes on
    // (no crash a moment after the start), and the next good file plays as usual.
    void unplayableFilesGiveTheDefaultSound_data()
    {
        QTest::addColumn<quint16>("channels");
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<quint16>("bits");
        QTest::newRow("10 Hz") << quint16(1) << quint32(10) << quint16(8);
        QTest::newRow("1 Hz, 16-bit") << quint16(1) << quint32(1) << quint16(16);
        QTest::newRow("negative rate") << quint16(1) << quint32(0x80000000u) << quint16(8);
        QTest::newRow("40000 channels") << quint16(40000) << quint32(8000) << quint16(8);
        QTest::newRow("0 channels") << quint16(0) << quint32(8000) << quint16(8);
        QTest::newRow("12-bit") << quint16(1) << quint32(8000) << quint16(12);
    }
    // The file's own format never reaches the sound server: what plays is the short
    // default sound, and the next file plays as usual.
    void unplayableFilesGiveTheDefaultSound()
    {
        QFETCH(quint16, channels);
        QFETCH(quint32, rate);
        QFETCH(quint16, bits);
        const QString bad = m_dir.filePath("bad.wav");
        QVERIFY(writeWaveFile(bad, {1, channels, rate, bits}, 4000));
        SinkRecording sink(*m_server);
        QVERIFY(sink.started);
        plat::SoundPlayer& player = plat::soundPlayer();
        player.play(bad);
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 5000);
        QTest::qWait(300);
        // The chime was heard: a tenth of a second of it at least.
        const int loud = SinkRecording::loud(sink.take(), 10);
        QVERIFY2(loud > 800, qPrintable(QStringLiteral("%1 loud samples").arg(loud)));
        const QString good = m_dir.filePath("good.wav");
        QVERIFY(writeWaveFile(good, {}, 8000));
        player.play(good);
        QTRY_VERIFY(player.isPlaying());
        player.stop();
    }

    // Data that ends in part of a frame: the whole frames play to their end, and the next
    // play neither blocks nor is lost. A file of less than one frame plays nothing.
    void partFramesAreCut_data()
    {
        QTest::addColumn<quint16>("channels");
        QTest::addColumn<quint16>("bits");
        QTest::addColumn<quint32>("bytes");
        QTest::addColumn<bool>("plays");
        QTest::newRow("16-bit mono, odd length") << quint16(1) << quint16(16) << quint32(3201) << true;
        QTest::newRow("16-bit stereo, 3 bytes over") << quint16(2) << quint16(16) << quint32(3203) << true;
        QTest::newRow("8-bit stereo, odd length") << quint16(2) << quint16(8) << quint32(1601) << true;
        QTest::newRow("16-bit, one byte") << quint16(1) << quint16(16) << quint32(1) << false;
    }
    void partFramesAreCut()
    {
        QFETCH(quint16, channels);
        QFETCH(quint16, bits);
        QFETCH(quint32, bytes);
        QFETCH(bool, plays);
        const QString cut = m_dir.filePath("cut.wav");
        QVERIFY(writeWaveFile(cut, {1, channels, 8000, bits}, bytes));
        plat::SoundPlayer& player = plat::soundPlayer();
        player.play(cut);
        QCOMPARE(player.isPlaying(), plays);
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 5000);
        QTest::qWait(300);
        const QString good = m_dir.filePath("good.wav");
        QVERIFY(writeWaveFile(good, {}, 8000));
        QElapsedTimer clock;
        clock.start();
        player.play(good);
        QVERIFY(clock.elapsed() < 1000);
        QTRY_VERIFY(player.isPlaying());
        clock.restart();
        player.stop();
        QVERIFY(clock.elapsed() < 1000);
    }

    void cleanupTestCase() { plat::setSoundPlayer(nullptr); }
};

QTEST_MAIN(TestWavePlayback)
#include "test_wave_playback.moc"
