// The INI-file class against real files in a temporary folder.
#include "support/FileHelpers.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"
#include "platform/system/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using plat::TIniFile;

namespace {

// Checks how TIniFile reads and rewrites INI files, with each test using its own file name in one
// shared temporary folder. Reads never fail: whatever is absent or cannot be converted gives the
// caller's default. Writes go to disk at once, change a single line or add one, keep the other
// bytes, and raise an error that leaves the target as it was. The sample below packs the odd cases
// of reading into one text, and readString_data lists what each must give.
const QByteArray kSample =
    "; written by hand\n"
    "orphan=before any section\n"
    "[Settings]\n"
    "Font = Arial Narrow \n"
    "  Quoted=  \"  spaced out  \"  \n"
    "Single='single'\n"
    "Mismatched=\"open only\n"
    "Empty=\n"
    "Equals=a=b=c\n"
    "Twice=first\n"
    "Twice=second\n"
    "; Commented=no\n"
    "NoEquals\n"
    "\n"
    "[ Other Section ]\n"
    "Font=other\n"
    "[settings]\n"
    "Late=a second section of the name\n";

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void readString_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks trimmed") << "Settings" << "Font" << "Arial Narrow";
        QTest::newRow("names ignore case") << "SETTINGS" << "font" << "Arial Narrow";
        // Blanks outside the quotes go first, then one matching pair of quotes; the blanks within
        // the pair belong to the value.
        QTest::newRow("double quotes off, inside kept") << "Settings" << "Quoted" << "  spaced out  ";
        QTest::newRow("single quotes off") << "Settings" << "Single" << "single";
        // Quotes come off as a matching pair, so a lone opening quote is part of the value.
        QTest::newRow("one quote stays") << "Settings" << "Mismatched" << "\"open only";
        QTest::newRow("nothing after = is empty") << "Settings" << "Empty" << "";
        QTest::newRow("first = splits") << "Settings" << "Equals" << "a=b=c";
        QTest::newRow("first of two") << "Settings" << "Twice" << "first";
        QTest::newRow("comment is no key") << "Settings" << "; Commented" << "<def>";
        QTest::newRow("line without =") << "Settings" << "NoEquals" << "<def>";
        // An empty section name does not reach the lines above the first header.
        QTest::newRow("key before sections") << "" << "orphan" << "<def>";
        QTest::newRow("other section") << "other section" << "FONT" << "other";
        QTest::newRow("missing key") << "Settings" << "Nope" << "<def>";
        QTest::newRow("missing section") << "Print" << "Font" << "<def>";
        // The second header, [settings], equals the first one when case is ignored. Its keys are
        // not merged into the first section, so Late cannot be found.
        QTest::newRow("only the first section of a name") << "Settings" << "Late" << "<def>";
    }
    // The same rules whether the file is read at every read, read once, or read for
    // several keys at a time.
    void readString()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeBytes(path("read.ini"), kSample);
        QCOMPARE(TIniFile(path("read.ini")).ReadString(section, key, "<def>"), expected);
        const TIniFile once = TIniFile::ReadOnce(path("read.ini"));
        QCOMPARE(once.ReadString(section, key, "<def>"), expected);
        // ReadValues leaves out keys it does not find, which is why value() can supply the default
        // here.
        QCOMPARE(once.ReadValues(section, {key, "Font"}).value(key, "<def>"), expected);
    }

    // Read once, the file's later changes are not seen; a missing file reads as empty.
    void readOnceKeepsItsOneReading()
    {
        writeBytes(path("once.ini"), "[S]\nK=before\n");
        const TIniFile once = TIniFile::ReadOnce(path("once.ini"));
        writeBytes(path("once.ini"), "[S]\nK=after\n");
        QCOMPARE(once.ReadString("S", "K", ""), QString("before"));
        // The result is stored under the name as the caller spelled it, k, although the file has
        // K.
        QCOMPARE(once.ReadValues("S", {"k"}), (QHash<QString, QString>{{"k", "before"}}));
        QVERIFY(TIniFile::ReadOnce(path("none.ini")).ReadValues("S", {"K"}).isEmpty());
    }

    void missingOrUnreadableFileGivesDefaults()
    {
        TIniFile missing(path("none/at/all.ini"));
        QCOMPARE(missing.ReadString("Settings", "Font", "dflt"), QString("dflt"));
        QCOMPARE(missing.ReadInteger("Settings", "FontSize", 10), 10);
        QCOMPARE(missing.ReadBool("Settings", "Audio", true), true);
        // A folder in the file's place cannot be read as a file, and that too gives the default
        // instead of an error.
        QDir(m_dir.path()).mkdir("adir.ini");
        QCOMPARE(TIniFile(path("adir.ini")).ReadString("S", "K", "dflt"), QString("dflt"));
    }

    void longValueCutAt2047()
    {
        const QByteArray longValue(3000, 'x');
        writeBytes(path("long.ini"), "[S]\nK=" + longValue + "\nQ=\"" + longValue + "\"\n");
        TIniFile ini(path("long.ini"));
        QCOMPARE(ini.ReadString("S", "K", ""), QString(2047, 'x'));
        // The quotes come off before the cut. Were the text cut first, the closing quote would be
        // lost and the opening one would stay in the value.
        QCOMPARE(ini.ReadString("S", "Q", ""), QString(2047, 'x'));
    }

    void integers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("decimal") << QByteArray("42") << 42;
        QTest::newRow("negative") << QByteArray("-16777211") << -16777211;
        QTest::newRow("plus sign") << QByteArray("+7") << 7;
        QTest::newRow("blanks") << QByteArray("   8  ") << 8;
        QTest::newRow("quoted") << QByteArray("\"12\"") << 12;
        QTest::newRow("0x") << QByteArray("0x1F") << 31;
        QTest::newRow("0X upper") << QByteArray("0XfF") << 255;
        QTest::newRow("dollar") << QByteArray("$FF0000") << 0xFF0000;
        // Eight hex digits are taken as a 32-bit pattern: 0xFF000005 is 4278190085, and less
        // 4294967296 that is -16777211. System colours are stored as such negative numbers.
        QTest::newRow("hex top byte") << QByteArray("$FF000005") << -16777211;
        QTest::newRow("hex all ones") << QByteArray("0xFFFFFFFF") << -1;
        // The sign applies to the hex number after it: $10 is 16, so the value is -16.
        QTest::newRow("negative hex") << QByteArray("-$10") << -16;
        QTest::newRow("largest") << QByteArray("2147483647") << 2147483647;
        // The LL suffix makes the literal 64-bit; 2147483648 does not fit an int before the minus
        // is applied.
        QTest::newRow("smallest") << QByteArray("-2147483648") << int(-2147483648LL);
        // One past the largest int gives the default; the number is not wrapped round to a
        // negative one.
        QTest::newRow("too large") << QByteArray("2147483648") << -99;
        // Nine hex digits need 33 bits, so the number is refused and not cut to its low 32.
        QTest::newRow("hex too long") << QByteArray("$100000000") << -99;
        QTest::newRow("letters") << QByteArray("abc") << -99;
        QTest::newRow("trailing junk") << QByteArray("12abc") << -99;
        QTest::newRow("inner blank") << QByteArray("1 2") << -99;
        QTest::newRow("prefix only") << QByteArray("0x") << -99;
        QTest::newRow("sign only") << QByteArray("-") << -99;
        QTest::newRow("empty") << QByteArray("") << -99;
        QTest::newRow("fraction") << QByteArray("1.5") << -99;
    }
    void integers()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, expected);
        writeBytes(path("int.ini"), "[S]\nN=" + text + "\n");
        // -99 appears in no sample text, so getting it back shows that the default was used.
        QCOMPARE(TIniFile(path("int.ini")).ReadInteger("S", "N", -99), expected);
    }

    void booleans()
    {
        writeBytes(path("bool.ini"), "[S]\nZero=0\nTwo=2\nHex=$0\nWord=yes\n");
        TIniFile ini(path("bool.ini"));
        QCOMPARE(ini.ReadBool("S", "Zero", true), false);
        // Any number other than 0 counts as true, here 2.
        QCOMPARE(ini.ReadBool("S", "Two", false), true);
        QCOMPARE(ini.ReadBool("S", "Hex", true), false);
        // A word is not a number, so the default comes back. Reading it with both defaults proves
        // that yes itself has no meaning.
        QCOMPARE(ini.ReadBool("S", "Word", true), true);
        QCOMPARE(ini.ReadBool("S", "Word", false), false);
    }

    void writeFromNothingKeepsOrderOfFirstWrite()
    {
        TIniFile ini(path("fresh.ini"));
        ini.WriteString("Settings", "Font", "MS Sans Serif");
        ini.WriteInteger("Settings", "FontSize", -3);
        ini.WriteString("SlideShow", "Delay", "5");
        ini.WriteBool("Print", "Frames", true);
        // Ext is written when [SlideShow] and [Print] already follow, so it must be inserted at
        // the end of [Settings] and not at the end of the file.
        ini.WriteString("Settings", "Ext", "");
        ini.WriteBool("SlideShow", "FullScreen", false);
        // The second write of FontSize replaces -3 where it stands; the key keeps its place before
        // Ext.
        ini.WriteInteger("Settings", "FontSize", 12);
        QCOMPARE(readBytes(path("fresh.ini")),
                 QByteArray("[Settings]\nFont=MS Sans Serif\nFontSize=12\nExt=\n"
                            "[SlideShow]\nDelay=5\nFullScreen=0\n"
                            "[Print]\nFrames=1\n"));
        // A key with an empty value exists, so the default is not used for it.
        QCOMPARE(ini.ReadString("Settings", "Ext", "x"), QString(""));
    }

    void rewriteKeepsEverythingElseByteForByte()
    {
        // The text has Windows line ends, blanks around an equals sign, an unknown section and no
        // break after the last line. Its 3000-character value is longer than a read returns, so a
        // rewrite that went through ReadString would shorten it.
        const QByteArray before =
            "; my settings\r\n"
            "[settings]\r\n"
            "fontsize = 30\r\n"
            "Unknown=\"  kept as is  \"\r\n"
            "\r\n"
            "; next comes print\r\n"
            "[Mine]\r\n"
            "Long=" + QByteArray(3000, 'y') + "\r\n"
            "[Print]\r\n"
            "Scale=100";
        writeBytes(path("keep.ini"), before);
        TIniFile ini(path("keep.ini"));
        ini.WriteInteger("Settings", "FontSize", 11); // in place, the file's spelling kept
        ini.WriteString("SETTINGS", "Font", "Arial"); // after the section's last key
        ini.WriteBool("Print", "Frames", false);      // after a last line without a break
        ini.WriteString("SlideShow", "Delay", "7");   // new section at the end
        // New lines take the file's own \r\n ending. Font stands before the blank line and the
        // comment, so the comment stays next to [Mine], and Scale=100 first receives the break it
        // lacked.
        QCOMPARE(readBytes(path("keep.ini")),
                 QByteArray("; my settings\r\n"
                            "[settings]\r\n"
                            "fontsize=11\r\n"
                            "Unknown=\"  kept as is  \"\r\n"
                            "Font=Arial\r\n"
                            "\r\n"
                            "; next comes print\r\n"
                            "[Mine]\r\n"
                            "Long=" + QByteArray(3000, 'y') + "\r\n"
                            "[Print]\r\n"
                            "Scale=100\r\n"
                            "Frames=0\r\n"
                            "[SlideShow]\r\n"
                            "Delay=7\r\n"));
    }

    void byteOrderMarkBeforeTheFirstSection()
    {
        // The three bytes are the UTF-8 byte order mark. They must not hide the header that
        // follows them, and they must stay at the front after a write.
        writeBytes(path("bom.ini"), "\xEF\xBB\xBF[Settings]\nFont=Arial\n");
        TIniFile ini(path("bom.ini"));
        QCOMPARE(ini.ReadString("Settings", "Font", ""), QString("Arial"));
        ini.WriteString("Settings", "Font", "Serif");
        QCOMPARE(readBytes(path("bom.ini")), QByteArray("\xEF\xBB\xBF[Settings]\nFont=Serif\n"));
        writeBytes(path("bomonly.ini"), "\xEF\xBB\xBF");
        // With nothing but the mark in the file, the new section follows it directly, without an
        // empty line between.
        TIniFile(path("bomonly.ini")).WriteString("S", "K", "v");
        QCOMPARE(readBytes(path("bomonly.ini")), QByteArray("\xEF\xBB\xBF[S]\nK=v\n"));
    }

    void valuesRoundTrip()
    {
        TIniFile ini(path("round.ini"));
        // The value holds non-ASCII letters, an equals sign, inner quotes and, at its end, bytes
        // that are not valid UTF-8. decodeName and encodeName carry such bytes through a QString
        // and back.
        const QString odd = QString::fromUtf8("Grüße = \"quoted\" ") + plat::decodeName("\xE9t\xE9");
        ini.WriteString("S", "Odd", odd);
        QCOMPARE(ini.ReadString("S", "Odd", ""), odd.trimmed());
        QCOMPARE(plat::encodeName(ini.ReadString("S", "Odd", "")).right(3), QByteArray("\xE9t\xE9"));
        ini.WriteInteger("S", "Colour", -16777208);
        QCOMPARE(ini.ReadInteger("S", "Colour", 0), -16777208);
    }

    void failedWriteRaisesAndKeepsTarget()
    {
        const QString inMissingFolder = path("no-such-folder/x.ini");
        // A write creates no folders; the error names the full path.
        QCOMPARE(errorOf([&] { TIniFile(inMissingFolder).WriteString("S", "K", "v"); }),
                 "Unable to write to " + inMissingFolder);

        QDir(m_dir.path()).mkdir("dir.ini");
        // The file inside the folder makes damage visible: a writer that cleared the way for its
        // own file would lose it.
        writeBytes(path("dir.ini/inside"), "data");
        QCOMPARE(errorOf([&] { TIniFile(path("dir.ini")).WriteBool("S", "K", true); }),
                 "Unable to write to " + path("dir.ini"));
        QCOMPARE(readBytes(path("dir.ini/inside")), QByteArray("data"));

        writeBytes(path("nl.ini"), "[S]\nK=old\n");
        // Written as it is, this value would end K's line and add a section T with a key b. It is
        // refused, and the old value stays.
        QCOMPARE(errorOf([&] { TIniFile(path("nl.ini")).WriteString("S", "K", "a\n[T]\nb=c"); }),
                 "Unable to write to " + path("nl.ini"));
        QCOMPARE(readBytes(path("nl.ini")), QByteArray("[S]\nK=old\n"));
    }

    void strToInt()
    {
        QCOMPARE(plat::StrToInt("150"), 150);
        QCOMPARE(plat::StrToInt("-5"), -5);
        QCOMPARE(errorOf([] { plat::StrToInt("abc"); }), QString("'abc' is not a valid integer value"));
        QCOMPARE(errorOf([] { plat::StrToInt(""); }), QString("'' is not a valid integer value"));
        // StrToInt takes decimal text alone, unlike ReadInteger, which reads $10 as 16.
        QCOMPARE(errorOf([] { plat::StrToInt("$10"); }), QString("'$10' is not a valid integer value"));
        QCOMPARE(errorOf([] { plat::StrToInt("99999999999"); }),
                 QString("'99999999999' is not a valid integer value"));
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
