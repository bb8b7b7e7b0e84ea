/*
 * Runs the viewer's save commands on real files in a temporary folder and compares what lands on
 * disk, byte by byte or pixel by pixel, with results built from the fixture's pictures. The source
 * pictures are written once and shared, so the tests save under other names. A save test opens a
 * collection, gives the file dialog its answer and only then clicks the command, because the
 * dialog is met during the click. It then checks the file, the recorded errors and often the view.
 * The compositor is also tested directly, through the FormImage it leaves behind.
 */
#include "PrintFixture.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/SpeedButton.h"
#include "viewer/PrintComposer.h"

#include <QDir>
#include <unistd.h>

namespace {

// What a save should leave on disk; saveAsTable has one check for each value. SameBytes is the
// source file unchanged, BmpOwnFormat keeps the 8-bit palette format, BmpDecoded is a JPEG turned
// into a 24-bit BMP, and the Framed values hold the picture with the frame laid over it.
enum class Copy { Nothing, SameBytes, BmpOwnFormat, BmpDecoded, BmpFramed, JpegEncoded, JpegFramed };

// The picture the main view shows, as a 24-bit bitmap.
plat::Bitmap shownPicture() { return frmMain->Image1->picture().graphic()->toBitmap24(); }

} // namespace

// Lets Copy be a column type of a test table. It has to stand at global scope, before the first
// addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(Copy)

class TestSaveCopies : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // Picture files of every kind, the same 8 x 6 picture: an 8-bit BMP, JPEGs and an icon.
    void writeSources()
    {
        plat::Bitmap indexed(8, 6, plat::PixelFormat::pf8bit);
        for (int i = 0; i < 256; ++i)
            indexed.palette().push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0});
        // Indices run from 1 at the top left to 1 + 7 + 40 = 48 at the bottom right. No two pixels
        // share one, so a shifted, flipped or repeated row changes the result.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                indexed.scanLine(y)[x] = uint8_t(1 + x + 8 * y);
        writeBytes(path("src.bmp"), plat::encodeBmp(indexed));
        const QByteArray jpeg = plat::JpegImage::encode(testPicture(8, 6));
        writeBytes(path("src.jpg"), jpeg);
        // The same bytes under both spellings of the extension, so that each can be tried in the
        // table.
        writeBytes(path("src.jpeg"), jpeg);
        // QVERIFY returns from this helper only, but the failure still counts against
        // initTestCase, and Qt Test then runs none of the tests.
        QVERIFY(testPicture(8, 6).toImage().save(path("src.ico"), "ICO"));
        writeBytes(path("frame.bmp"), plat::encodeBmp(testFrame()));
        writeBytes(path("mono.bmp"), plat::encodeBmp(monoFrame()));
        // One flat colour that differs from the other sources, so a test can tell which entry the
        // view shows.
        writeBytes(path("other.bmp"), plat::encodeBmp(makeBitmap(8, 6, [](int, int) { return Rgb{1, 2, 3}; })));
    }

    static void setSaveWithFrame(bool on) { frmSettings->chkSaveImg->setChecked(on); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        writeSources();
    }

    // Every row of the Save-as table: the entry's kind, the command, with or without frame.
    void saveAsTable_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("asJpeg");
        QTest::addColumn<bool>("withFrame");
        QTest::addColumn<Copy>("expected");
        QTest::newRow("bmp as BMP") << "src.bmp" << false << false << Copy::BmpOwnFormat;
        QTest::newRow("bmp as BMP, frame") << "src.bmp" << false << true << Copy::BmpFramed;
        QTest::newRow("jpg as BMP") << "src.jpg" << false << false << Copy::BmpDecoded;
        QTest::newRow("jpeg as BMP, frame") << "src.jpeg" << false << true << Copy::BmpFramed;
        QTest::newRow("bmp as JPG") << "src.bmp" << true << false << Copy::JpegEncoded;
        QTest::newRow("bmp as JPG, frame") << "src.bmp" << true << true << Copy::JpegFramed;
        QTest::newRow("jpg as JPG") << "src.jpg" << true << false << Copy::SameBytes;
        QTest::newRow("jpeg as JPG") << "src.jpeg" << true << false << Copy::SameBytes;
        QTest::newRow("jpg as JPG, frame") << "src.jpg" << true << true << Copy::JpegFramed;
        QTest::newRow("ico as BMP") << "src.ico" << false << false << Copy::Nothing;
        QTest::newRow("ico as JPG, frame") << "src.ico" << true << true << Copy::Nothing;
    }
    void saveAsTable()
    {
        QFETCH(QString, source);
        QFETCH(bool, asJpeg);
        QFETCH(bool, withFrame);
        QFETCH(Copy, expected);
        ViewerRun run;
        openCollection(run, path("table.glr"), {path(source)});
        showFrame(path("frame.bmp"));
        setSaveWithFrame(withFrame);
        // Taken before the click, because a save may load the selected entry into the view again.
        const plat::Bitmap picture = shownPicture();
        // The row's name makes the file name: "bmp as BMP, frame" gives
        // copy-bmp_as_BMP,_frame.bmp. With a file of its own, no row can pass on what an earlier
        // one wrote.
        const QString out = path(QStringLiteral("copy-%1").arg(QTest::currentDataTag()).replace(' ', '_')
                                 + (asJpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp")));
        run.answer(out);
        ViewerRun::click(asJpeg ? frmMain->JPG1 : frmMain->BMP1);
        QVERIFY2(run.dialogs->errors.isEmpty(), qPrintable(run.dialogs->errors.join('\n')));
        QCOMPARE(run.dialogs->requests.back().filter, asJpeg ? QString("JPG|*.JPG") : QString("BMP|*.BMP"));
        QCOMPARE(run.dialogs->requests.back().defaultExt, asJpeg ? QString(".jpg") : QString(".bmp"));
        QCOMPARE(CurrentExt, plat::lowerExt(source));
        // The composed image must not outlive the command, whether or not the row used a frame.
        QVERIFY(!FormImage);

        const QByteArray written = readBytes(out);
        // The 4 x 3 frame over 8 x 6 makes every frame pixel a 2 x 2 block. The picture shows
        // through at x 2 to 5, y 2 to 3, and at x 0 to 1, y 4 to 5.
        const plat::Bitmap composed = framed(picture, testFrame(), FrameKey);
        switch (expected) {
        case Copy::Nothing:
            QCOMPARE(written, QByteArray("<missing>"));
            break;
        case Copy::SameBytes:
            // Equal bytes mean the JPEG was copied as a file; encoding it again would lose
            // quality.
            QCOMPARE(written, readBytes(path(source)));
            break;
        case Copy::BmpOwnFormat: {
            const plat::Bitmap copy = plat::decodeBmp(written);
            QCOMPARE(copy.pixelFormat(), plat::PixelFormat::pf8bit);
            QVERIFY(copy == plat::decodeBmp(readBytes(path(source))));
            break;
        }
        case Copy::BmpDecoded: {
            const plat::Bitmap copy = plat::decodeBmp(written);
            QCOMPARE(copy.pixelFormat(), plat::PixelFormat::pf24bit);
            QVERIFY(copy == plat::JpegImage::decode(readBytes(path(source))));
            break;
        }
        case Copy::BmpFramed:
            QVERIFY(plat::decodeBmp(written) == composed);
            break;
        case Copy::JpegEncoded:
            // Comparing bytes works because encoding the same pixels twice gives the same file;
            // decoded pixels would differ from the picture, as JPEG is lossy.
            QCOMPARE(written, plat::JpegImage::encode(picture));
            break;
        case Copy::JpegFramed:
            QCOMPARE(written, plat::JpegImage::encode(composed));
            break;
        }
    }

    // The compositor: the frame stretched over the picture at the picture's size, its
    // transparent colour showing the picture; without a frame the picture alone.
    void composition_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("source");
        QTest::newRow("24-bit frame over a BMP") << "frame.bmp" << "src.bmp";
        QTest::newRow("24-bit frame over a JPEG") << "frame.bmp" << "src.jpg";
        QTest::newRow("two-colour frame: white left out") << "mono.bmp" << "src.bmp";
        QTest::newRow("no frame chosen") << "" << "src.jpg";
    }
    void composition()
    {
        QFETCH(QString, frame);
        QFETCH(QString, source);
        ViewerRun run;
        openCollection(run, path("compose.glr"), {path(source)});
        if (frame.isEmpty()) {
            // The layer stays visible but holds no picture, so an empty frame must be recognised
            // by its content and not by its visibility.
            frmMain->imgLayer->picture().clear();
            frmMain->imgLayer->setVisible(true);
        } else {
            showFrame(path(frame));
        }
        const plat::Bitmap picture = shownPicture();
        frmMain->ComposeFramed();
        QVERIFY(FormImage);
        QCOMPARE(FormImage->width(), 8);
        QCOMPARE(FormImage->height(), 6);
        QCOMPARE(frmPrintImage->width(), 8);
        QCOMPARE(frmPrintImage->height(), 6);
        QVERIFY(!frmPrintImage->isVisible());
        plat::Bitmap expected = picture;
        // With the two-colour frame only its middle row is white, so the picture shows in rows 2
        // and 3 and the rest is black.
        if (frame == "frame.bmp")
            expected = framed(picture, testFrame(), FrameKey);
        else if (frame == "mono.bmp")
            expected = framed(picture, monoFrame().toBitmap24(), Rgb{255, 255, 255});
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
                QVERIFY2(colourAt(*FormImage, x, y) == colourAt(expected, x, y),
                         qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
        // ComposeFramed was called without a command around it, so the test drops the shared image
        // itself; other tests expect FormImage to be null.
        FormImage.reset();
    }

    // With the view not following the selection, the copy holds the picture the view
    // showed, with the frame; the table row follows the selected entry; the view then
    // shows the selected picture with its comment.
    void savesTheShownPictureOfAnotherEntry()
    {
        ViewerRun run;
        openCollection(run, path("follow.glr"), {path("other.bmp"), path("src.jpg"), path("src.ico")});
        showFrame(path("frame.bmp"));
        setSaveWithFrame(true);
        // Entry 1's flat picture. The JPEG expected below is built from it, although the selected
        // entry is by then src.jpg.
        const plat::Bitmap former = shownPicture();
        frmMain->BtnDown->click();
        QCOMPARE(CurrentSlot, 2);
        QVERIFY(shownPicture() == former); // the view stayed on entry 1

        run.answer(path("former-framed.jpg"));
        ViewerRun::click(frmMain->JPG1);
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(readBytes(path("former-framed.jpg")), plat::JpegImage::encode(framed(former, testFrame(), FrameKey)));
        QVERIFY(shownPicture() == plat::JpegImage::decode(readBytes(path("src.jpg"))));
        QCOMPARE(frmMain->LabelComent->Caption(), QString("c2"));

        // The same with the icon entry selected: its row writes nothing.
        frmMain->BtnDown->click();
        run.answer(path("icon-copy.jpg"));
        ViewerRun::click(frmMain->JPG1);
        // Nothing is written for an icon, yet the view still moves on to the selected entry, as
        // the next checks show.
        QVERIFY(!plat::fileExists(path("icon-copy.jpg")));
        QCOMPARE(frmMain->Image1->picture().width(), 8);
        QVERIFY(dynamic_cast<const plat::Icon*>(frmMain->Image1->picture().graphic()));
        QCOMPARE(frmMain->LabelComent->Caption(), QString("c3"));
    }

    // Cancelling stops the command before it composes, writes or refreshes the view: entry 2 is
    // selected, but entry 1's picture and comment stay. A completed save would have moved the view
    // on.
    void cancelledDialogChangesNothing()
    {
        ViewerRun run;
        openCollection(run, path("cancel.glr"), {path("other.bmp"), path("src.jpg")});
        showFrame(path("frame.bmp"));
        setSaveWithFrame(true);
        frmMain->BtnDown->click();
        const plat::Bitmap before = shownPicture();
        // Listed after the collection is opened, so its own file is already counted. Hidden files
        // are included to catch temporary ones.
        const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        // No value stands for a cancelled dialog.
        run.answer(std::nullopt);
        ViewerRun::click(frmMain->BMP1);
        QVERIFY(run.dialogs->errors.isEmpty());
        QVERIFY(!FormImage);
        QVERIFY(shownPicture() == before);
        QCOMPARE(frmMain->LabelComent->Caption(), QString("c1"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
    }

    // The command's format decides, not the chosen name; an existing file is replaced
    // without a question.
    void jpegDataUnderABmpNameReplacingAFile()
    {
        ViewerRun run;
        openCollection(run, path("names.glr"), {path("src.jpg")});
        setSaveWithFrame(false);
        QDir().mkpath(path("names"));
        // Long, recognisable old content: any part of it left in the file would break the
        // comparison of the whole file below.
        writeBytes(path("names/copy.bmp"), QByteArray(5000, 'x'));
        run.answer(path("names/copy.bmp"));
        ViewerRun::click(frmMain->JPG1);
        QVERIFY(run.dialogs->errors.isEmpty());
        QVERIFY(run.dialogs->messages.isEmpty());
        QCOMPARE(readBytes(path("names/copy.bmp")), readBytes(path("src.jpg")));
        QCOMPARE(QDir(path("names")).entryList(QDir::Files | QDir::Hidden), QStringList{"copy.bmp"});
    }

    // A folder that does not exist: the error is shown, nothing is written, the view
    // shows the selected picture.
    void saveIntoMissingFolder()
    {
        ViewerRun run;
        openCollection(run, path("missing.glr"), {path("other.bmp"), path("src.bmp")});
        frmMain->BtnDown->click();
        const QString target = path("no-such-folder/copy.bmp");
        run.answer(target);
        ViewerRun::click(frmMain->BMP1);
        QCOMPARE(run.dialogs->errors, QStringList{"Unable to write to " + target});
        QVERIFY(!QDir(path("no-such-folder")).exists());
        // Unlike a cancelled dialog, a failed write still brings the view to the selected entry.
        QVERIFY(shownPicture() == plat::decodeBmp(readBytes(path("src.bmp"))).toBitmap24());
    }

    // A folder without write rights keeps its old file whole and gets no new one (run
    // again as an unprivileged user by the suite; root may write anywhere).
    void saveIntoReadOnlyFolder()
    {
        if (::geteuid() == 0)
            QSKIP("root may write anywhere; the suite runs this again as an unprivileged user");
        ViewerRun run;
        openCollection(run, path("readonly.glr"), {path("src.jpg")});
        QDir().mkpath(path("locked"));
        writeBytes(path("locked/old.jpg"), "old");
        // The owner may list and enter the folder but not add, rename or remove entries. old.jpg
        // keeps its own write right, so writing into it directly would succeed; the error expected
        // for it holds only if a save needs to change the folder.
        QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::ExeOwner);
        for (const QString& name : {QString("locked/old.jpg"), QString("locked/new.jpg")}) {
            run.dialogs->errors.clear();
            run.answer(path(name));
            ViewerRun::click(frmMain->JPG1);
            QCOMPARE(run.dialogs->errors, QStringList{"Unable to write to " + path(name)});
        }
        // Write rights come back before the last checks, so the temporary folder can be removed
        // even if one of them fails.
        QFile::setPermissions(path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(readBytes(path("locked/old.jpg")), QByteArray("old"));
        QCOMPARE(QDir(path("locked")).entryList(QDir::Files | QDir::Hidden), QStringList{"old.jpg"});
    }
};

QTEST_MAIN(TestSaveCopies)
#include "test_save_copies.moc"
