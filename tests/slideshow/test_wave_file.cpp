// Reading and writing the PCM WAVE files of the sound player and the recorder.
#include "WaveFixture.h"

#include "platform/system/WaveFile.h"

#include <QtTest>

// Feeds WAVE images built in memory to plat::parseWave and checks whether each is accepted and
// which format and samples come out. The images come from waveImage, whose samples start at byte
// 44, so the tests can cut, swap and insert chunks at fixed offsets. A slot ending in _data fills
// a table, and Qt Test runs the slot it is named after once per row. The last test goes the other
// way: plat::waveFile builds the file, whose header is compared with waveImage's before it is
// parsed back. The tests share no state.
class TestWaveFile : public QObject {
    Q_OBJECT

private slots:
    // Formats a sound server plays are read; every other one is refused before a device
    // is opened.
    void formats_data()
    {
        // The casts in the rows must give exactly these column types, and QFETCH must name the
        // same type, or Qt Test aborts the run.
        QTest::addColumn<quint16>("tag");
        QTest::addColumn<quint16>("channels");
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<quint16>("bits");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("8000 Hz 8-bit mono") << quint16(1) << quint16(1) << quint32(8000) << quint16(8) << true;
        QTest::newRow("44100 Hz 16-bit stereo") << quint16(1) << quint16(2) << quint32(44100) << quint16(16) << true;
        // The upper limits together: one frame is 8 * 32 / 8 = 32 bytes, so the 64 bytes of
        // samples are two whole frames.
        QTest::newRow("384000 Hz 32-bit 8 channels") << quint16(1) << quint16(8) << quint32(384000) << quint16(32) << true;
        QTest::newRow("1000 Hz") << quint16(1) << quint16(1) << quint32(1000) << quint16(8) << true;
        QTest::newRow("10 Hz") << quint16(1) << quint16(1) << quint32(10) << quint16(8) << false;
        QTest::newRow("999 Hz") << quint16(1) << quint16(1) << quint32(999) << quint16(8) << false;
        QTest::newRow("0 Hz") << quint16(1) << quint16(1) << quint32(0) << quint16(8) << false;
        // 0xFFFFFFF6 is -10 when read as a signed 32-bit value, so a check of the upper limit
        // alone on an int would let it through.
        QTest::newRow("negative rate") << quint16(1) << quint16(1) << quint32(0xFFFFFFF6u) << quint16(8) << false;
        QTest::newRow("384001 Hz") << quint16(1) << quint16(1) << quint32(384001) << quint16(8) << false;
        QTest::newRow("0 channels") << quint16(1) << quint16(0) << quint32(8000) << quint16(8) << false;
        QTest::newRow("9 channels") << quint16(1) << quint16(9) << quint32(8000) << quint16(8) << false;
        QTest::newRow("40000 channels") << quint16(1) << quint16(40000) << quint32(8000) << quint16(8) << false;
        QTest::newRow("24-bit") << quint16(1) << quint16(1) << quint32(8000) << quint16(24) << false;
        QTest::newRow("0-bit") << quint16(1) << quint16(1) << quint32(8000) << quint16(0) << false;
        QTest::newRow("IEEE float") << quint16(3) << quint16(1) << quint32(8000) << quint16(32) << false;
        QTest::newRow("ADPCM") << quint16(2) << quint16(1) << quint32(8000) << quint16(8) << false;
    }
    void formats()
    {
        QFETCH(quint16, tag);
        QFETCH(quint16, channels);
        QFETCH(quint32, rate);
        QFETCH(quint16, bits);
        QFETCH(bool, accepted);
        plat::WaveData wave;
        // 64 bytes are whole frames in each accepted row, so the cut to whole frames cannot
        // shorten the samples compared below.
        QCOMPARE(plat::parseWave(waveImage({tag, channels, rate, bits}, 64), wave), accepted);
        if (accepted) {
            QCOMPARE(wave.format.sampleRate, int(rate));
            QCOMPARE(wave.format.channels, int(channels));
            QCOMPARE(wave.format.bitsPerSample, int(bits));
            QCOMPARE(wave.samples, waveImage({tag, channels, rate, bits}, 64).mid(44));
        }
    }

    // Data that ends in part of a frame is cut to whole frames; none left, nothing plays.
    // A data chunk longer than the file holds what the file has.
    void wholeFrames_data()
    {
        QTest::addColumn<quint16>("channels");
        QTest::addColumn<quint16>("bits");
        QTest::addColumn<quint32>("bytes");
        QTest::addColumn<int>("kept"); // -1: refused
        QTest::newRow("16-bit mono, 101 bytes") << quint16(1) << quint16(16) << quint32(101) << 100;
        QTest::newRow("16-bit stereo, 103 bytes") << quint16(2) << quint16(16) << quint32(103) << 100;
        // A frame is 2 * 32 / 8 = 8 bytes; 15 bytes hold one, and the other 7 are dropped.
        QTest::newRow("32-bit stereo, 15 bytes") << quint16(2) << quint16(32) << quint32(15) << 8;
        QTest::newRow("8-bit mono, odd length") << quint16(1) << quint16(8) << quint32(101) << 101;
        QTest::newRow("16-bit, one byte") << quint16(1) << quint16(16) << quint32(1) << -1;
        QTest::newRow("no data") << quint16(1) << quint16(8) << quint32(0) << -1;
    }
    void wholeFrames()
    {
        QFETCH(quint16, channels);
        QFETCH(quint16, bits);
        QFETCH(quint32, bytes);
        QFETCH(int, kept);
        const QByteArray image = waveImage({1, channels, 8000, bits}, bytes);
        plat::WaveData wave;
        QCOMPARE(plat::parseWave(image, wave), kept >= 0);
        if (kept >= 0)
            QCOMPARE(wave.samples, image.mid(44, kept));
        // The same file cut short by the disk: the chunk claims more than is there.
        plat::WaveData shortened;
        // At most 7 bytes of samples remain. Stereo 16-bit still has one 4-byte frame and is
        // accepted; stereo 32-bit needs 8 bytes and is refused. The bytes >= 7 part covers the
        // rows that had too little data even before the cut.
        QCOMPARE(plat::parseWave(image.left(44 + 7), shortened), bytes >= 7 && 7 / (channels * bits / 8) > 0);
    }

    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("image");
        // Layout used by the cuts below: RIFF header in bytes 0 to 11, fmt chunk in 12 to 35, data
        // chunk from 36.
        const QByteArray good = waveImage({}, 16);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not RIFF") << QByteArray("RIFX") + good.mid(4);
        QTest::newRow("not WAVE") << good.left(8) + "AVI " + good.mid(12);
        QTest::newRow("header only") << good.left(12);
        // Leaves 10 of the 16 bytes of the fmt body.
        QTest::newRow("fmt cut short") << good.left(30);
        QTest::newRow("data before fmt") << good.left(12) + good.mid(36) + good.mid(12, 24);
        // Unlike an overlong data chunk, an overlong chunk before it is refused, though intact fmt
        // and data chunks follow.
        QTest::newRow("huge chunk length") << good.left(12) + QByteArray("LIST\xff\xff\xff\xff", 8) + good.mid(12);
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, image);
        plat::WaveData wave;
        QVERIFY(!plat::parseWave(image, wave));
    }

    // Other chunks before the data are skipped, odd ones with their pad byte.
    void otherChunksAreSkipped()
    {
        const QByteArray good = waveImage({}, 16);
        // Length 3, then "abc" and a pad byte; without skipping the pad, the next chunk would be
        // read one byte early. The explicit 12 keeps the zero bytes in the array. The RIFF size is
        // not raised for the insertion.
        const QByteArray withList = good.left(36) + QByteArray("LIST\x03\0\0\0abc\0", 12) + good.mid(36);
        plat::WaveData wave;
        QVERIFY(plat::parseWave(withList, wave));
        QCOMPARE(wave.samples, good.mid(44));
    }

    // What the recorder writes reads back as the same samples and format, and its header
    // is the standard 44-byte PCM header.
    void writtenFileReadsBack()
    {
        QByteArray samples(8001, char(128));
        // One differing byte at the front makes a shifted or lost start visible.
        samples[0] = char(3);
        const QByteArray file = plat::waveFile({8000, 1, 8}, samples);
        QCOMPARE(file.size(), 44 + 8001 + 1); // the odd chunk is padded
        // Leaves out the RIFF size in bytes 4 to 7, checked next; the data length compared here is
        // 8001, without the pad.
        QCOMPARE(file.mid(8, 36), waveImage({1, 1, 8000, 8}, 8001).mid(8, 36));
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 4), quint32(file.size() - 8));
        plat::WaveData wave;
        QVERIFY(plat::parseWave(file, wave));
        QCOMPARE(wave.samples, samples);
        QCOMPARE(wave.format.sampleRate, 8000);
        QCOMPARE(wave.format.channels, 1);
        QCOMPARE(wave.format.bitsPerSample, 8);

        // A frame is 4 bytes, so 10 bytes hold two frames and 2 bytes are left over.
        const QByteArray stereo = plat::waveFile({44100, 2, 16}, QByteArray(10, char(1)));
        QCOMPARE(stereo.size(), 44 + 8); // part of a frame is not written
        QCOMPARE(qFromLittleEndian<quint32>(stereo.constData() + 28), quint32(44100 * 4));
        QCOMPARE(qFromLittleEndian<quint16>(stereo.constData() + 32), quint16(4));
    }
};

// The class is declared in a .cpp file, so the moc output has to be included after it for Q_OBJECT
// to link.
QTEST_MAIN(TestWaveFile)
#include "test_wave_file.moc"
