// The settings file in the line endings and encodings other editors leave it in.
#include "support/FileHelpers.h"
#include "platform/system/IniFile.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Checks that plat::TIniFile edits a settings file in place and leaves its line breaks and UTF-16
// encoding as they were. Each test writes raw bytes into the temporary folder, reads keys through
// TIniFile, changes one key, adds one in a new section and compares the whole file byte for byte.
// The _data slots supply the rows, and utf16 builds both the input and the expected bytes.
QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray out = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    // Goes by UTF-16 code units, not whole characters, so U+1F600 is written as its surrogate pair
    // D83D DE00: 3D D8 00 DE in little endian.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out += littleEndian ? char(u & 0xFF) : char(u >> 8);
        out += littleEndian ? char(u >> 8) : char(u & 0xFF);
    }
    return out;
}

} // namespace

class TestSettingsFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // Each file is read, then one key is changed and one added; the file keeps its line ending.
    void lineEndings_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("LF") << QByteArray("[Settings]\nScale=100\nDelay=3\n")
                            << QByteArray("[Settings]\nScale=100\nDelay=5\n[Print]\nFrames=1\n");
        QTest::newRow("CR LF") << QByteArray("[Settings]\r\nScale=100\r\nDelay=3\r\n")
                               << QByteArray("[Settings]\r\nScale=100\r\nDelay=5\r\n[Print]\r\nFrames=1\r\n");
        QTest::newRow("lone CR") << QByteArray("[Settings]\rScale=100\rDelay=3\r")
                                 << QByteArray("[Settings]\rScale=100\rDelay=5\r[Print]\rFrames=1\r");
        // The open last line must get a CR LF first, or [Print] would run on in the line of Scale.
        QTest::newRow("CR LF, last line without break")
            << QByteArray("[Settings]\r\nDelay=3\r\nScale=100")
            << QByteArray("[Settings]\r\nDelay=5\r\nScale=100\r\n[Print]\r\nFrames=1\r\n");
        // The lone CR already ends the last line, so no break is put before [Print]; the added
        // lines take CR LF.
        QTest::newRow("CR LF, last line ends in a lone CR")
            << QByteArray("[Settings]\r\nDelay=3\r\nScale=100\r")
            << QByteArray("[Settings]\r\nDelay=5\r\nScale=100\r[Print]\r\nFrames=1\r\n");
        // The added lines take LF, the file's first break, and the changed Delay line keeps its
        // own CR.
        QTest::newRow("mixed") << QByteArray("[Settings]\nDelay=3\rScale=100\r\n")
                               << QByteArray("[Settings]\nDelay=5\rScale=100\r\n[Print]\nFrames=1\n");
    }
    void lineEndings()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = m_dir.filePath("endings.ini");
        writeBytes(path, before);
        plat::TIniFile ini(path);
        QCOMPARE(ini.ReadInteger("Settings", "Scale", -1), 100);
        QCOMPARE(ini.ReadInteger("Settings", "Delay", -1), 3);
        ini.WriteInteger("Settings", "Delay", 5);
        ini.WriteInteger("Print", "Frames", 1);
        // ini still exists here, so each write must have reached the disk when WriteInteger
        // returns.
        QCOMPARE(readBytes(path), after);
        QCOMPARE(ini.ReadInteger("Settings", "Scale", -1), 100);
    }

    void utf16IsReadAndWrittenBack_data()
    {
        QTest::addColumn<bool>("littleEndian");
        QTest::newRow("little endian") << true;
        QTest::newRow("big endian") << false;
    }
    void utf16IsReadAndWrittenBack()
    {
        QFETCH(bool, littleEndian);
        const QString path = m_dir.filePath("utf16.ini");
        writeBytes(path, utf16(u"[Settings]\r\nFont=Caf\u00e9 \U0001F600\r\nScale=80\r\n"_qs, littleEndian));
        plat::TIniFile ini(path);
        QCOMPARE(ini.ReadString("Settings", "Font", ""), u"Caf\u00e9 \U0001F600"_qs);
        QCOMPARE(ini.ReadInteger("Settings", "Scale", -1), 80);
        ini.WriteString("Settings", "Scale", "90");
        ini.WriteString("Print", "Name", u"\u00c4rger"_qs);
        QCOMPARE(readBytes(path),
                 utf16(u"[Settings]\r\nFont=Caf\u00e9 \U0001F600\r\nScale=90\r\n[Print]\r\nName=\u00c4rger\r\n"_qs,
                       littleEndian));
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settings_file.moc"
