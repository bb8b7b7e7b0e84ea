// Collection lines and files that name something else, or no real file at all.
#include "viewer/ViewerFixture.h"
#include "platform/system/Error.h"

#include <QDir>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gives the file functions and the viewer names that are misleading or lead to something other
// than a regular file. The tests mostly check the message of the direct call through errorOf, then
// open a path in a ViewerRun and look at the global ImageCount and the errors its dialogs
// recorded. The slots share one temporary folder, so each uses file names of its own.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const plat::Error& e) {
        return e.message();
    }
    // Empty means that f threw nothing; exceptions other than plat::Error pass through to the
    // caller.
    return QString();
}

} // namespace

class TestPaths : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Kept as bytes so that tests can append names holding a NUL or raw UTF-8 before anything
    // decodes them.
    QByteArray folder() const { return QFile::encodeName(m_dir.path()) + '/'; }

    void open(ViewerRun& run, const QString& glr)
    {
        run.open(glr);
    }

private slots:
    void aNulInAPathNamesNoFile()
    {
        ViewerRun run;
        writePicture(m_dir.filePath("real.bmp"), 8, 6);
        // Kept for the comparison after the two write attempts: a path cut at the NUL would have
        // overwritten real.bmp.
        const QByteArray before = plat::readFile(m_dir.filePath("real.bmp"));
        // Up to the NUL the line names a real picture; the whole line names none.
        const QString hidden = plat::decodeName(folder() + QByteArray("real.bmp\0.jpg", 13));
        QVERIFY(!plat::fileExists(hidden));
        QCOMPARE(errorOf([&] { plat::readFile(hidden); }), "File not found: " + hidden);
        QCOMPARE(errorOf([&] { plat::writeFileReplacing(hidden, "x"); }), "Unable to write to " + hidden);
        QCOMPARE(errorOf([&] { plat::writePicture24(plat::Bitmap(2, 2, plat::PixelFormat::pf24bit), hidden); }),
                 "Unable to write to " + hidden);
        QCOMPARE(plat::readFile(m_dir.filePath("real.bmp")), before);

        const QString glr = m_dir.filePath("nul.glr");
        // The length of 23 is spelled out to carry the bytes past the NUL: 13 for the name, 8 for
        // ^hidden^ and 2 for the line end.
        writeBytes(glr, folder() + QByteArray("real.bmp\0.bmp^hidden^\r\n", 23));
        open(run, glr);
        // The line is dropped without a word: no entry and no error box.
        QCOMPARE(ImageCount, 0);
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    void byteOrderMarkInANameIsKept()
    {
        // EF BB BF is U+FEFF in UTF-8. A decoder that dropped it would yield markin.bmp, the name
        // of a different file.
        const QByteArray bytes = "mark\xEF\xBB\xBFin.bmp";
        QCOMPARE(plat::encodeName(plat::decodeName(bytes)), bytes);
        QCOMPARE(plat::decodeName(bytes), u"mark\uFEFFin.bmp"_qs);

        ViewerRun run;
        writePicture(plat::decodeName(folder() + bytes), 8, 6);
        const QString glr = m_dir.filePath("mark.glr");
        writeBytes(glr, folder() + bytes + "^with a mark^\r\n");
        open(run, glr);
        QCOMPARE(ImageCount, 1);
        QCOMPARE(EntryPath(1), plat::decodeName(folder() + bytes));
        QCOMPARE(frmMain->Image1->picture().width(), 8);
    }

    // Devices, FIFOs and huge files are refused before anything is read.
    void onlyRegularFilesOfSensibleSizeAreRead()
    {
        const QString fifo = m_dir.filePath("pipe.glr");
        // Opening a FIFO to read normally blocks until a writer comes, so a reader that skipped
        // the type check would hang here.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString huge = m_dir.filePath("huge.glr");
        {
            QFile f(huge);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One byte above 1 GiB, the smallest size that must be refused.
            QVERIFY(f.resize((qint64(1) << 30) + 1)); // sparse: takes no room
        }
        const struct {
            QString path;
            QString message;
        } cases[] = {
            {"/dev/zero", "Cannot open file \"/dev/zero\". It is not a regular file"},
            {fifo, "Cannot open file \"" + fifo + "\". It is not a regular file"},
            {m_dir.path(), "Cannot open file \"" + m_dir.path() + "\". It is not a regular file"},
            {huge, "Cannot open file \"" + huge + "\". It is larger than 1 GiB"},
        };
        for (const auto& c : cases) {
            QCOMPARE(errorOf([&] { plat::readFile(c.path); }), c.message);
            // A fresh run for each case, so that the error list holds this case's message alone.
            ViewerRun run;
            open(run, c.path);
            QCOMPARE(run.dialogs->errors, QStringList{c.message});
            QCOMPARE(ImageCount, 0);
        }
        plat::Picture picture;
        QCOMPARE(errorOf([&] { picture.loadFromFile("/dev/zero.bmp"); }), QString("File not found: /dev/zero.bmp"));
        // The link has a picture's extension but leads to a device: the type that counts is the
        // target's, while the message names the link.
        QVERIFY(::symlink("/dev/zero", QFile::encodeName(m_dir.filePath("zero.jpg")).constData()) == 0);
        QCOMPARE(errorOf([&] { picture.loadFromFile(m_dir.filePath("zero.jpg")); }),
                 "Cannot open file \"" + m_dir.filePath("zero.jpg") + "\". It is not a regular file");
    }
};

QTEST_MAIN(TestPaths)
#include "test_paths.moc"
