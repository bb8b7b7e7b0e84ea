// The wave recorder on the real sound server's null source, and where no server answers.
#include "support/SoundServerRun.h"
#include "platform/system/WaveFile.h"
#include "platform/system/WaveRecorder.h"
#include "support/FileHelpers.h"
#include "support/PrivateSoundServer.h"

#include <QAudioDevice>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

// Records for about ms milliseconds while the event loop runs.
void record(plat::WaveRecorder& recorder, int ms)
{
    recorder.start();
    QTest::qWait(ms);
    recorder.stop();
}

} // namespace

class TestRecorder : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // A recording of the null source is silence of the recorded length, in a valid
    // 8000 Hz, 8-bit, mono PCM file.
    void recordsSilenceOfItsLength()
    {
        REQUIRE_SOUND_DEVICE(QMediaDevices::defaultAudioInput());
        plat::WaveRecorder& recorder = plat::waveRecorder();
        QElapsedTimer clock;
        clock.start();
        recorder.start();
        QVERIFY(recorder.isRecording());
        QVERIFY(clock.elapsed() < 2000);
        QElapsedTimer recording;
        recording.start();
        QTest::qWait(1500);
        const qint64 recordedMs = recording.elapsed();
        recorder.stop();
        QVERIFY(!recorder.isRecording());
        const QString path = m_dir.filePath("a.wav");
        recorder.save(path);
        recorder.close();

        const QByteArray file = readBytes(path);
        plat::WaveData wave;
        QVERIFY(plat::parseWave(file, wave));
        QCOMPARE(wave.format.sampleRate, 8000);
        QCOMPARE(wave.format.channels, 1);
        QCOMPARE(wave.format.bitsPerSample, 8);
        QCOMPARE(file.size(), 44 + wave.samples.size() + (wave.samples.size() & 1));
        // Every sample of the time recorded is kept, less what the server still holds at the
        // stop: it hands the input over in fragments of 50 ms (400 samples; 17 recordings
        // on the private server came at most 407 samples short). Two fragments are allowed.
        const qint64 expected = 8 * recordedMs;
        QVERIFY2(wave.samples.size() >= expected - 800 && wave.samples.size() <= expected + 160,
                 qPrintable(QStringLiteral("%1 samples in %2 ms").arg(wave.samples.size()).arg(recordedMs)));
        QCOMPARE(wave.samples.count(char(128)), wave.samples.size());
    }

    // Saving again replaces the file whole; a save that cannot be written reports nothing
    // and leaves what was there; after close, or without a recording, nothing is written.
    void saveReplacesAndFailsQuietly()
    {
        REQUIRE_SOUND_DEVICE(QMediaDevices::defaultAudioInput());
        plat::WaveRecorder& recorder = plat::waveRecorder();
        const QString path = m_dir.filePath("b.wav");
        writeBytes(path, QByteArray(100000, 'x'));
        record(recorder, 300);
        recorder.save(path);
        recorder.save(m_dir.filePath("no such folder/b.wav"));
        recorder.close();
        QByteArray file = readBytes(path);
        plat::WaveData wave;
        QVERIFY(plat::parseWave(file, wave));
        QVERIFY(wave.samples.size() < 100000);
        QVERIFY(!QFile::exists(m_dir.filePath("no such folder")));

        recorder.save(m_dir.filePath("closed.wav"));
        QVERIFY(!QFile::exists(m_dir.filePath("closed.wav")));

        // A new start drops the recording before it.
        record(recorder, 1500);
        record(recorder, 200);
        recorder.save(path);
        recorder.close();
        QVERIFY(plat::parseWave(readBytes(path), wave));
        QVERIFY2(wave.samples.size() < 8000, qPrintable(QString::number(wave.samples.size())));
    }

    // A save that fails part-way (the file size limit is reached) leaves the old comment
    // as it was, not cut short.
    void failedSaveKeepsTheOldFile()
    {
        REQUIRE_SOUND_DEVICE(QMediaDevices::defaultAudioInput());
        const QString path = m_dir.filePath("c.wav");
        const QByteArray old = plat::waveFile({8000, 1, 8}, QByteArray(1000, char(100)));
        writeBytes(path, old);
        plat::WaveRecorder& recorder = plat::waveRecorder();
        record(recorder, 1200);
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = 4000;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        recorder.save(path);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        recorder.close();
        QCOMPARE(readBytes(path), old);
    }

    // With another input than the first made the server's default, the recording is that
    // input's: a 440 Hz tone, not the silence of the first one.
    void recordsFromTheDefaultInput()
    {
        if (!qEnvironmentVariableIsSet("LUMERAMA_PRIVATE_SOUND_SERVER"))
            QSKIP("runs as test_recorder_default_input, on a sound server of its own");
        PrivateSoundServer server({QStringLiteral("module-null-source source_name=silent"),
                                   QStringLiteral("module-sine-source source_name=tone frequency=440 rate=8000")});
        if (!server.ok()) {
            QVERIFY2(!qEnvironmentVariableIsSet("LUMERAMA_SOUND_SERVER"), "pulseaudio did not start");
            QSKIP("no pulseaudio here");
        }
        QVERIFY(server.pactl({QStringLiteral("set-default-source"), QStringLiteral("tone")}));
        server.use();
        plat::WaveRecorder& recorder = plat::waveRecorder();
        record(recorder, 1000);
        const QString path = m_dir.filePath("tone.wav");
        recorder.save(path);
        recorder.close();
        plat::WaveData wave;
        QVERIFY(plat::parseWave(readBytes(path), wave));
        QVERIFY2(wave.samples.size() >= 4000, qPrintable(QString::number(wave.samples.size())));
        // The tone's pitch, from its rising crossings of the middle line.
        int rising = 0;
        for (qsizetype i = 1; i < wave.samples.size(); ++i)
            rising += uchar(wave.samples[i - 1]) < 128 && uchar(wave.samples[i]) >= 128;
        const double hertz = rising * 8000.0 / double(wave.samples.size());
        QVERIFY2(hertz > 400 && hertz < 480, qPrintable(QStringLiteral("%1 Hz").arg(hertz)));
        QVERIFY(SinkRecording::loud(wave.samples, 5) > wave.samples.size() / 4);
    }

    // No sound input: start, stop and save return at once and write no file.
    void noServer()
    {
        if (!noServerRun())
            QSKIP("only in the run without a sound server");
        plat::WaveRecorder& recorder = plat::waveRecorder();
        QElapsedTimer clock;
        clock.start();
        record(recorder, 200);
        QVERIFY(!recorder.isRecording());
        recorder.save(m_dir.filePath("none.wav"));
        recorder.close();
        QVERIFY(!QFile::exists(m_dir.filePath("none.wav")));
        QVERIFY(clock.elapsed() < 5000);
    }

    void cleanupTestCase() { plat::setWaveRecorder(nullptr); }
};

QTEST_MAIN(TestRecorder)
#include "test_recorder.moc"
