/*
 * Tests the file functions against real files in temporary folders: turning names from bytes to
 * text and back, looking for files, reading, replacing and taking extensions. File names on Unix
 * are plain bytes and need not be valid UTF-8, so several tests build the native name themselves.
 * Set-up and checks often use system calls directly, so that the functions under test do not vouch
 * for themselves. Each test that touches the disk has its own folder, which goes away with it.
 */
#include "platform/system/Error.h"
#include "platform/system/Files.h"

#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestFiles : public QObject {
    Q_OBJECT

private slots:
    // Apart from the plain and well-formed names, the rows hold bytes that are not valid UTF-8,
    // which an ordinary conversion would replace and so lose.
    void namesKeepEveryByte_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << QByteArray("/tmp/a b^c.jpg");
        QTest::newRow("utf8") << QByteArray("/tmp/\xc3\xa9t\xc3\xa9/\xe2\x82\xac.bmp");
        QTest::newRow("latin1 byte") << QByteArray("/tmp/caf\xe9.jpg");
        QTest::newRow("cp1252 quote") << QByteArray("\x93quoted\x94");
        QTest::newRow("truncated sequence") << QByteArray("a\xe2\x82");
        QTest::newRow("overlong") << QByteArray("\xc0\xaf");
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xb2\x80");
        QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x98\x80 smile");
        // A lambda called on the spot builds this row: the 128 byte values from 0x80 to 0xFF, once
        // each and in rising order.
        QTest::newRow("all high bytes") << [] {
            QByteArray b;
            for (int i = 0x80; i < 0x100; ++i)
                b.append(char(i));
            return b;
        }();
    }
    void namesKeepEveryByte()
    {
        QFETCH(QByteArray, bytes);
        // Only the round trip is compared; what the text looks like in between is left open for
        // invalid bytes.
        QCOMPARE(plat::encodeName(plat::decodeName(bytes)), bytes);
    }

    void validTextDecodesAsText()
    {
        // The round trip alone would also pass if every byte became some private character, so
        // this pins down that valid UTF-8 gives the real letters.
        QCOMPARE(plat::decodeName("\xc3\xa9t\xc3\xa9"), QStringLiteral("\u00e9t\u00e9"));
    }

    void fileWithANonUtf8NameIsFound()
    {
        QTemporaryDir dir;
        // The name is put together as bytes and opened with fopen, so the file surely has this
        // exact name on disk whatever decodeName does.
        const QByteArray native = QFile::encodeName(dir.path()) + "/caf\xe9.txt";
        FILE* f = std::fopen(native.constData(), "wb");
        QVERIFY(f);
        std::fputs("content", f);
        std::fclose(f);
        const QString name = plat::decodeName(native);
        QVERIFY(plat::fileExists(name));
        QCOMPARE(plat::readFile(name), QByteArray("content"));
        QVERIFY(plat::deleteFile(name));
        QVERIFY(!plat::fileExists(name));
    }

    // A long list is tested on several threads; each answer belongs to its own path.
    void existenceOfManyFiles()
    {
        QTemporaryDir dir;
        QStringList paths;
        std::vector<bool> expected;
        for (int i = 0; i < 2000; ++i) {
            paths << dir.path() + QStringLiteral("/f%1.bmp").arg(i);
            // The two remainders mix three cases. 2 gets a file, 1 and 4 get nothing, and
            // multiples of 7 such as 0 and 7 get a folder, which must not count as a file. The
            // pattern repeats only after 21 entries, so an answer put in the wrong place is likely
            // to show.
            expected.push_back(i % 3 != 1 && i % 7 != 0);
            // One check covers both calls: if creat fails it gives -1, and close then fails on
            // that.
            if (expected.back())
                QVERIFY(::close(::creat(QFile::encodeName(paths.back()).constData(), 0644)) == 0);
            else if (i % 7 == 0)
                QVERIFY(::mkdir(QFile::encodeName(paths.back()).constData(), 0755) == 0); // no file
        }
        QCOMPARE(plat::filesExist(paths), expected);
        // A short list must give the same answers as the start of the long one: false, false,
        // true, true, false.
        QCOMPARE(plat::filesExist(paths.mid(0, 5)), std::vector<bool>(expected.begin(), expected.begin() + 5));
        QVERIFY(plat::filesExist({}).empty());
    }

    void missingFileIsFileNotFound()
    {
        QTemporaryDir dir;
        try {
            // The error must be raised by readFile itself; returning empty contents would hide the
            // difference between a missing and an empty file.
            plat::readFile(dir.path() + "/missing.glr");
            QFAIL("no error");
        } catch (const plat::Error& e) {
            // The message names the file.
            QCOMPARE(e.message(), "File not found: " + dir.path() + "/missing.glr");
        }
        QVERIFY(!plat::fileExists(dir.path())); // a folder is not a file
    }

    void replacingKeepsPermissionsAndLeavesNoTemporary()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/picture.bmp";
        // The first call has no old file to replace, so this also covers creating one.
        plat::writeFileReplacing(path, "old");
        ::chmod(QFile::encodeName(path).constData(), 0640);
        // The mode was set to 0640 between the two writes, so the second must carry it over from
        // the old file to the new contents.
        plat::writeFileReplacing(path, "new content");
        QCOMPARE(plat::readFile(path), QByteArray("new content"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask drops the file type bits of st_mode and keeps the permissions with the set-id
        // and sticky bits.
        QCOMPARE(int(st.st_mode & 07777), 0640);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"picture.bmp"}));
    }

    void failedReplaceRaisesAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        // A folder standing where the file should go cannot be replaced by a file.
        const QString blocked = dir.path() + "/blocked.jpg";
        // The inner folder makes the blocked one non-empty, so a simple rmdir could not clear it
        // out of the way either.
        QVERIFY(QDir().mkpath(blocked + "/inner"));
        try {
            plat::writeFileReplacing(blocked, "data");
            QFAIL("no error");
        } catch (const plat::Error& e) {
            QCOMPARE(e.message(), "Unable to write to " + blocked);
        }
        // After the failure the folder must still stand, and no ordinary file may be left beside
        // it.
        QVERIFY(QFileInfo(blocked).isDir());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
        // A folder that does not exist.
        const QString nowhere = dir.path() + "/no/such/folder/x.bmp";
        // Missing parent folders are an error here; they are not created on the way.
        QVERIFY_THROWS_EXCEPTION(plat::Error, plat::writeFileReplacing(nowhere, "data"));
    }

    void extensionsComeFromTheFileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("ext");
        // The extension keeps its dot and its case, and only the last dot counts: "pic.tar.jpeg"
        // gives ".jpeg". Dots in folder names do not count, so "/a.b/pic" has none.
        QTest::newRow("jpg") << "/a/b/pic.JPG" << ".JPG";
        QTest::newRow("jpeg") << "pic.tar.jpeg" << ".jpeg";
        QTest::newRow("none") << "/a.b/pic" << "";
        QTest::newRow("dot folder") << "/home/u/.hidden/readme" << "";
        // A dot at the very end gives just ".", which is different from having no extension.
        QTest::newRow("trailing dot") << "pic." << ".";
    }
    void extensionsComeFromTheFileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, ext);
        QCOMPARE(plat::extractFileExt(path), ext);
        QCOMPARE(plat::lowerExt(path), ext.toLower());
    }
};

QTEST_MAIN(TestFiles)
#include "test_files.moc"
