// The atomic rewrite against links, other users' files, unwritable folders and kills.
#include "OtherUser.h"
#include "support/FileHelpers.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureRewrite.h"
#include "platform/system/Files.h"
#include "platform/system/IniFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/file.h>
#include <sys/resource.h>
#include <csignal>
#include <grp.h>

namespace {

using Writer = std::function<void(const QString&)>;

// The three writers that replace files: raw bytes, a picture rewrite, a settings change.
void addWriters()
{
    // Each test with a matching _data function runs once for every row added here.
    QTest::addColumn<Writer>("write");
    QTest::newRow("bytes") << Writer([](const QString& p) { plat::writeFileReplacing(p, "new"); });
    QTest::newRow("picture") << Writer([](const QString& p) {
        plat::Bitmap bmp(2, 2, plat::PixelFormat::pf24bit);
        plat::writePicture24(bmp, p);
    });
    QTest::newRow("settings") << Writer([](const QString& p) {
        // Scale becomes 50 where Old has 100, so this writer changes the bytes too.
        plat::TIniFile(p).WriteString("Settings", "Scale", "50");
    });
}

// Hidden files are listed so that a leftover temporary file shows up, and System adds links whose
// target is missing. Sorting gives the comparisons a fixed order.
QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Valid settings text, so that the settings writer can work on it. The other writers replace it
// whole, whatever the file's extension says.
const QByteArray Old = "[Settings]\nScale=100\n";

// A settings file of the user in a root-owned folder the user may enter but not write.
QString settingsOf(const OtherUser& user, const QTemporaryDir& dir)
{
    ::chmod(native(dir.path()).constData(), 0755);
    const QString path = dir.filePath("lumerama.ini");
    // Written while the file still belongs to root, then handed over. The folder stays with root,
    // so the user can change the file but cannot create or rename anything beside it.
    writeBytes(path, Old);
    ::lchown(native(path).constData(), user.uid, user.gid);
    return path;
}

// Writes text to a settings file in a folder that takes no new file, then, round after
// round, kills a writer of the key Ext of [Settings] at a random moment and hands the file
// to check, after making sure Ext reads one of the values written. Each round starts from
// what the round before left, or afresh from text.
enum class Start { FromLeftover, Afresh };
void killWritersOf(const QByteArray& text, Start start, const std::function<void(const plat::TIniFile&, int)>& check)
{
    // As root, a folder of root's that the user "nobody" may not write; otherwise the
    // user's own folder made read-only.
    const std::optional<OtherUser> user = otherUser();
    if (!user && ::geteuid() == 0)
        QSKIP("needs the user \"nobody\" when the tests run as root");
    QTemporaryDir dir;
    const QString path = user ? settingsOf(*user, dir) : dir.filePath("lumerama.ini");
    writeBytes(path, text);
    if (!user)
        QCOMPARE(::chmod(native(dir.path()).constData(), 0555), 0);
    const auto writable = qScopeGuard([&] { ::chmod(native(dir.path()).constData(), 0755); });
    const QStringList values = {"short", QString(300, 'L'), QString(1000, 'M')};
    QRandomGenerator random(7);
    for (int round = 0; round < 300; ++round) {
        if (start == Start::Afresh && round > 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size());
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0))
                ::_exit(100);
            plat::TIniFile ini(path);
            for (int i = 0;; ++i)
                ini.WriteString("Settings", "Ext", values[i % values.size()]);
        }
        QThread::usleep(1000 + random.bounded(20000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        QVERIFY(WIFSIGNALED(status));
        const plat::TIniFile ini(path);
        QVERIFY2(values.contains(ini.ReadString("Settings", "Ext", "<missing>")), qPrintable(QString::number(round)));
        check(ini, round);
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

// Makes Writer known to Qt's meta-type system, through which test data columns are stored and
// fetched.
Q_DECLARE_METATYPE(Writer)

class TestRewriteLinks : public QObject {
    Q_OBJECT

private slots:
    void linkOfAnotherUserIsRefused_data() { addWriters(); }
    void linkOfAnotherUserIsRefused()
    {
        QFETCH(Writer, write);
        // Skips the test unless it runs as root and "nobody" exists; otherwise it declares user.
        REQUIRE_OTHER_USER(user);
        QTemporaryDir dir;
        // A root-owned file outside, and the other user's folder with a link to it.
        const QString victim = dir.filePath("victim.bmp");
        writeBytes(victim, Old);
        ::chmod(native(victim).constData(), 0600);
        const QString theirs = dir.filePath("theirs");
        QVERIFY(QDir().mkdir(theirs));
        giveTo(theirs, user);
        const QString link = theirs + "/picture.bmp";
        QCOMPARE(::symlink(native(victim).constData(), native(link).constData()), 0);
        // giveTo uses lchown, so the link itself changes hands. Following it would give the victim
        // away and spoil the owner check below.
        giveTo(link, user);

        QCOMPARE(errorOf([&] { write(link); }), QString("Unable to write to " + link));
        QCOMPARE(readBytes(victim), Old);
        QCOMPARE(int(statOf(victim).st_uid), 0);
        // The link is examined without following it: a rename over it would have left a regular
        // file here.
        QVERIFY(S_ISLNK(statOf(link, false).st_mode));
        QCOMPARE(entries(theirs), QStringList{"picture.bmp"});
    }

    void ownLinkIsFollowedAndStays_data() { addWriters(); }
    void ownLinkIsFollowedAndStays()
    {
        QFETCH(Writer, write);
        QTemporaryDir dir;
        const QString target = dir.filePath("real.bmp");
        writeBytes(target, Old);
        ::chmod(native(target).constData(), 0640);
        const QString link = dir.filePath("link.bmp");
        // The relative target is resolved from the link's folder, not from the current directory
        // of the test.
        QCOMPARE(::symlink("real.bmp", native(link).constData()), 0);
        write(link);
        QVERIFY(S_ISLNK(statOf(link, false).st_mode));
        QVERIFY(readBytes(target) != Old);
        // A freshly created replacement would not have this mode unless the writer copied it from
        // the old file.
        QCOMPARE(int(statOf(target).st_mode & 07777), 0640);
        QCOMPARE(entries(dir.path()), QStringList({"link.bmp", "real.bmp"}));
    }

    void danglingLinkIsRefused_data() { addWriters(); }
    void danglingLinkIsRefused()
    {
        QFETCH(Writer, write);
        QTemporaryDir dir;
        const QString link = dir.filePath("gone.bmp");
        QCOMPARE(::symlink(native(dir.filePath("nowhere.bmp")).constData(), native(link).constData()), 0);
        QCOMPARE(errorOf([&] { write(link); }), QString("Unable to write to " + link));
        QVERIFY(S_ISLNK(statOf(link, false).st_mode));
        // Following the link with a plain create would have made this file.
        QVERIFY(!QFile::exists(dir.filePath("nowhere.bmp")));
    }

    void hardLinkIsNotSplit_data() { addWriters(); }
    void hardLinkIsNotSplit()
    {
        QFETCH(Writer, write);
        QTemporaryDir dir;
        const QString first = dir.filePath("first.bmp");
        const QString second = dir.filePath("second.bmp");
        writeBytes(first, Old);
        QCOMPARE(::link(native(first).constData(), native(second).constData()), 0);
        QCOMPARE(errorOf([&] { write(second); }), QString("Unable to write to " + second));
        // Replacing by rename would give second a new inode and leave first with the old text, so
        // the two names would part.
        QCOMPARE(statOf(first).st_ino, statOf(second).st_ino);
        QCOMPARE(readBytes(second), Old);
    }

    void ownerAndModeOfAnotherUsersFileAreKept()
    {
        REQUIRE_OTHER_USER(user);
        QTemporaryDir dir;
        const QString path = dir.filePath("theirs.jpg");
        writeBytes(path, Old);
        giveTo(path, user);
        ::chmod(native(path).constData(), 0604);
        // Run as root, so a replacement file starts out owned by root and must be handed back to
        // the user.
        plat::writeFileReplacing(path, "new");
        QCOMPARE(readBytes(path), QByteArray("new"));
        QCOMPARE(statOf(path).st_uid, user.uid);
        QCOMPARE(statOf(path).st_gid, user.gid);
        QCOMPARE(int(statOf(path).st_mode & 07777), 0604);
    }

    // A user who may write someone else's file does not become its owner by a rewrite.
    void writableFileOfSomeoneElseIsNotTakenOver()
    {
        REQUIRE_OTHER_USER(user);
        QTemporaryDir dir;
        ::chmod(native(dir.path()).constData(), 0777);
        const QString path = dir.filePath("shared.bmp");
        writeBytes(path, Old);
        ::chmod(native(path).constData(), 0666);
        // The folder is open to everyone, so the child could create a temporary file and rename
        // it. What must stop it is that the result would belong to the child's user and not to
        // root.
        const int rc = inChild([&] {
            return errorOf([&] { plat::writeFileReplacing(path, "new"); }) == "Unable to write to " + path ? 0 : 1;
        }, user);
        // 1 would mean a different message or none, and 100 that the child could not switch to the
        // user.
        QCOMPARE(rc, 0);
        QCOMPARE(int(statOf(path).st_uid), 0);
        QCOMPARE(readBytes(path), Old);
        QCOMPARE(entries(dir.path()), QStringList{"shared.bmp"});
    }

    // The settings file may be writable where its folder is not: it is written in place.
    void settingsInAnUnwritableFolderAreWrittenInPlace()
    {
        REQUIRE_OTHER_USER(user);
        QTemporaryDir dir;
        const QString path = settingsOf(user, dir);
        // Taken before the write: the same inode afterwards shows that the file was not replaced.
        const ino_t inode = statOf(path).st_ino;
        const int rc = inChild([&] {
            plat::TIniFile ini(path);
            ini.WriteString("Settings", "Scale", "75");
            // A second write through the same object must keep the first one's change and add a
            // section that did not exist.
            ini.WriteString("Print", "Frames", "1");
            return ini.ReadString("Settings", "Scale", "") == "75" ? 0 : 1;
        }, user);
        QCOMPARE(rc, 0);
        QCOMPARE(readBytes(path), QByteArray("[Settings]\nScale=75\n[Print]\nFrames=1\n"));
        QCOMPARE(statOf(path).st_ino, inode);
        QCOMPARE(statOf(path).st_uid, user.uid);
    }

    // In place too, only the key's line changes: hidden sections, '[' inside values, CR LF
    // and a last line without a break come out as they were.
    void inPlaceWriteKeepsEveryOtherByte()
    {
        REQUIRE_OTHER_USER(user);
        QTemporaryDir dir;
        const QString path = settingsOf(user, dir);
        const QByteArray before = "; note\r\n[Settings]\r\nScale=100\r\nList=[a] [b]\r\n[Other]\r\nX=1\r\n"
                                  "  [settings]\r\nScale=hidden\r\n[Other]\r\nY=2";
        writeBytes(path, before);
        const int rc = inChild([&] {
            plat::TIniFile(path).WriteString("Settings", "Scale", "75");
            return 0;
        }, user);
        QCOMPARE(rc, 0);
        QByteArray after = before;
        after.replace("Scale=100", "Scale=75");
        QCOMPARE(readBytes(path), after);
    }

    // Written in place, a write that fails half-way puts the old text back.
    void failedInPlaceWriteRestoresTheOldText()
    {
        REQUIRE_OTHER_USER(user);
        QTemporaryDir dir;
        const QString path = settingsOf(user, dir);
        const int rc = inChild([&] {
            // The new text holds more than 8000 bytes and the child may write files only up to
            // 4096, so the write breaks off part-way. Old is 21 bytes long, so putting it back
            // fits within the limit.
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const QString message = errorOf([&] {
                plat::TIniFile(path).WriteString("Settings", "Font", QString(8000, 'x'));
            });
            return message == "Unable to write to " + path ? 0 : 1;
        }, user);
        // Passing the limit raises SIGXFSZ, which by default ends the process. inChild would then
        // return a negative number, so 0 also shows that the child survived.
        QCOMPARE(rc, 0);
        QCOMPARE(readBytes(path), Old);
    }

    // Written in place, a write killed at any moment leaves a file whose every key reads
    // as before or as written, never a damaged line, however the system cuts the write
    // short (at a page's edge, for a large file).
    void killedInPlaceWriteLeavesNoHole()
    {
        // A large file, so that a write takes many pages; the changing key comes first.
        QByteArray text = "[Settings]\nExt=short\n";
        for (int i = 0; i < 4000; ++i)
            text += "Fill" + QByteArray::number(i) + "=value of line " + QByteArray::number(i) + "\n";
        killWritersOf(text, Start::FromLeftover, [](const plat::TIniFile& ini, int round) {
            const QHash<QString, QString> all = ini.ReadValues("Settings", [] {
                QStringList names;
                for (int i = 0; i < 4000; ++i)
                    names << "Fill" + QString::number(i);
                return names;
            }());
            for (int i = 0; i < 4000; ++i)
                QVERIFY2(all.value("Fill" + QString::number(i)) == "value of line " + QString::number(i),
                         qPrintable(QStringLiteral("round %1, line %2").arg(round).arg(i)));
        });
    }

    // Many sections around the one written, so that the headers take long to change: no
    // section takes another's keys, a section hidden by an earlier one of the same name
    // stays hidden, and a last line without a line break keeps its value.
    void killedInPlaceWriteKeepsEverySection_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QStringList>>("keys"); // section, key, value ("" when missing)
        QByteArray many;
        for (int i = 0; i < 1000; ++i)
            many += "[S" + QByteArray::number(i) + "]\nK" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\n";
        const QList<QStringList> others = {
            {"S0", "K0", "0"}, {"S0", "K1", ""}, {"S998", "K999", ""}, {"S999", "K999", "999"}, {"S999", "Keep", ""},
        };
        QTest::newRow("hidden section after many")
            << "[Settings]\nExt=short\nKeep=1\n" + many + "[Settings]\nExt=hidden\nKeep=hidden\nGone=1\n"
            << others + QList<QStringList>{{"Settings", "Keep", "1"}, {"Settings", "K999", ""}, {"Settings", "Gone", ""}};
        QTest::newRow("last after many, no line break at the end")
            << many + "[Settings]\nExt=short\nLast=1"
            << others + QList<QStringList>{{"Settings", "Last", "1"}, {"Settings", "K0", ""}};
    }
    void killedInPlaceWriteKeepsEverySection()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QStringList>, keys);
        killWritersOf(text, Start::Afresh, [&](const plat::TIniFile& ini, int round) {
            for (const QStringList& key : keys)
                QVERIFY2(ini.ReadString(key[0], key[1], "") == key[2],
                         qPrintable(QStringLiteral("round %1, %2").arg(round).arg(key.join('/'))));
        });
    }

    void staleTemporaryFilesAreRemovedByTheNextRewrite()
    {
        QTemporaryDir dir;
        const QString stale = dir.filePath(".lumerama-Ab12Cd");
        const QString live = dir.filePath(".lumerama-Zz98Yy");
        // Shares the prefix but not the form of the other two names, and must be left alone
        // although nobody holds it locked.
        const QString similar = dir.filePath(".lumerama-notmine.txt");
        for (const QString& p : {stale, live, similar})
            writeBytes(p, "left over");
        // A rewrite still running elsewhere holds its file locked.
        const int held = ::open(native(live).constData(), O_RDONLY);
        QVERIFY(held >= 0);
        // An flock lock belongs to the open file description, so it also holds against another
        // open of the same file within this process.
        QCOMPARE(::flock(held, LOCK_EX), 0);
        // Rewriting a different name in the folder is enough to set off the clean-up.
        plat::writeFileReplacing(dir.filePath("picture.jpg"), "new");
        ::close(held);
        // Only the unlocked leftover is gone. Capitals sort before small letters, so Zz98Yy comes
        // ahead of notmine.
        QCOMPARE(entries(dir.path()), QStringList({".lumerama-Zz98Yy", ".lumerama-notmine.txt", "picture.jpg"}));
    }

    // Past the file size limit the write fails; the temporary file goes, the old file stays.
    void fileSizeLimitLeavesNoTemporary()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("picture.bmp");
        writeBytes(path, Old);
        // No user is given, so the child keeps the test's own identity and only the size limit
        // stands in its way.
        const int rc = inChild([&] {
            const rlimit limit{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const QString message = errorOf([&] { plat::writeFileReplacing(path, QByteArray(5000, 'x')); });
            return message == "Unable to write to " + path ? 0 : 1;
        });
        QCOMPARE(rc, 0);
        QCOMPARE(readBytes(path), Old);
        QCOMPARE(entries(dir.path()), QStringList{"picture.bmp"});
    }
};

QTEST_GUILESS_MAIN(TestRewriteLinks)
#include "test_rewrite_links.moc"
