// Rotation, undo, copy and the external program, through the real main window and
// real picture files.
#include "TurnHelpers.h"
#include "effects/EffectsDialog.h"
#include "viewer/ViewerFixture.h"
#include "support/ScriptedDialogs.h"

#include "platform/controls/Edit.h"
#include "platform/controls/Label.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/ToolBar.h"
#include "platform/graphics/BmpCodec.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Application.h"
#include "settings/SettingsDialog.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <unistd.h>

using plat::PixelFormat;

namespace {

QByteArray bytesOf(const QString& path) { return plat::readFile(path); }

int bmpBitCount(const QByteArray& file)
{
    return file.size() < 30 ? -1 : int(uchar(file[28]) | (uchar(file[29]) << 8));
}

plat::Bitmap decodedFile(const QString& path)
{
    plat::Picture p;
    p.loadFromFile(path);
    return p.graphic()->toBitmap24();
}

const plat::JpegImage* jpegOf(const plat::TImage* image)
{
    return dynamic_cast<const plat::JpegImage*>(image->picture().graphic());
}

plat::Bitmap shownBitmap(const plat::TImage* image)
{
    return image->picture().graphic() ? image->picture().graphic()->toBitmap24() : plat::Bitmap();
}

plat::TImage* slot(int k) { return frmMain->Img[size_t(k)]; }

bool undoEnabled()
{
    const bool on = frmMain->mnuUndo->Enabled();
    if (frmMain->mnuUndo1->Enabled() != on || frmMain->butUndo->isEnabled() != on)
        return !on; // the three disagree: neither answer is right
    return on;
}

// What the effects dialog's OK does on the selected picture: the record first (the
// main view's picture as loaded), then the changed picture over the file, read back.
void applyEffectAsOk()
{
    frmMain->Image1->picture() = slot(CurrentSlot)->picture();
    frmMain->bitUndo->picture() = frmMain->Image1->picture();
    UndoSlot = CurrentSlot;
    UndoTop = TopIndex;
    const QString path = EntryPath(TopIndex + CurrentSlot);
    CurrentExt = plat::lowerExt(path);
    plat::Bitmap changed = frmMain->Image1->picture().graphic()->toBitmap24();
    for (int y = 0; y < changed.height(); ++y)
        for (int i = 0; i < 3 * changed.width(); ++i)
            changed.scanLine(y)[i] = uint8_t(255 - changed.scanLine(y)[i]);
    plat::writePicture24(changed, path);
    frmMain->Image1->picture().loadFromFile(path);
    slot(CurrentSlot)->picture() = frmMain->Image1->picture();
    frmMain->butUndo->setEnabled(true);
    frmMain->mnuUndo->setEnabled(true);
    frmMain->mnuUndo1->setEnabled(true);
}

// The two kinds of picture a rotation turns.
void addTurnedKinds()
{
    QTest::addColumn<QString>("ext");
    QTest::newRow("bmp") << ".bmp";
    QTest::newRow("jpeg") << ".jpg";
}

// Answers the message box like a user who presses OK once the external program has
// written its record (and closed).
class WaitingDialogs : public plat::ScriptedDialogs {
public:
    QString waitFor;
    void showMessage(QWidget* parent, const QString& text) override
    {
        QDeadlineTimer deadline(10000);
        while (!waitFor.isEmpty() && !QFile::exists(waitFor) && !deadline.hasExpired())
            QThread::msleep(10);
        ScriptedDialogs::showMessage(parent, text);
    }
};

} // namespace

class TestPictureCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->path() + QLatin1Char('/') + name; }

    // A collection of the pictures, comments "c1", "c2", ..., opened through the dialog.
    void open(ViewerRun& run, const QStringList& pictures)
    {
        openCollection(run, path(QStringLiteral("pictures.glr")), pictures);
    }
    QString bmpFile(const QString& name, const plat::Bitmap& b)
    {
        writeBytes(path(name), plat::encodeBmp(b));
        return path(name);
    }
    QString jpegFile(const QString& name, const plat::Bitmap& b)
    {
        writeBytes(path(name), plat::JpegImage::encode(b));
        return path(name);
    }
    static void turn(QChar direction)
    {
        ViewerRun::click(direction == 'R' ? frmMain->mnuRotateRight : frmMain->mnuRotateLeft);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // A BMP entry is turned in the main view and the slot and written as a 24-bit BMP;
    // it is not read back, so the zoom steps keep their sizes; the overlay follows the
    // picture.
    void bmpEntryIsTurnedOnDisk_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("turns");
        const int b24 = int(PixelFormat::pf24bit);
        QTest::newRow("right") << ".bmp" << b24 << 50 << 30 << "R";
        QTest::newRow("left") << ".bmp" << b24 << 50 << 30 << "L";
        QTest::newRow("left then right") << ".bmp" << b24 << 7 << 4 << "LR";
        QTest::newRow("upper-case .BMP") << ".BMP" << b24 << 5 << 3 << "R";
        QTest::newRow("8-bit") << ".bmp" << int(PixelFormat::pf8bit) << 7 << 3 << "R";
        QTest::newRow("32-bit") << ".bmp" << int(PixelFormat::pf32bit) << 4 << 6 << "L";
        QTest::newRow("1 pixel high") << ".bmp" << b24 << 6 << 1 << "R";
        QTest::newRow("1 x 1") << ".bmp" << b24 << 1 << 1 << "L";
    }
    void bmpEntryIsTurnedOnDisk()
    {
        QFETCH(QString, ext);
        QFETCH(int, format);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, turns);
        ViewerRun run;
        const plat::Bitmap source = patterned(width, height, PixelFormat(format));
        const QString file = bmpFile("picture" + ext, source);
        open(run, {file});
        const int stepX = ZoomStepX, stepY = ZoomStepY;

        plat::Bitmap expected = source.toBitmap24();
        for (QChar t : turns) {
            turn(t);
            QVERIFY(run.dialogs->errors.isEmpty());
            expected = quarterTurn(expected, t == 'R' ? 90 : 270);
        }
        QCOMPARE(CurrentExt, QStringLiteral(".bmp"));
        const QByteArray written = bytesOf(file);
        QCOMPARE(bmpBitCount(written), 24);
        QCOMPARE(firstDifference(plat::decodeBmp(written), expected), QString());
        QCOMPARE(firstDifference(shownBitmap(frmMain->Image1), expected), QString());
        QCOMPARE(firstDifference(shownBitmap(slot(1)), expected), QString());
        QCOMPARE(frmMain->Image1->size(), QSize(expected.width(), expected.height()));
        QCOMPARE(ZoomStepX, stepX);
        QCOMPARE(ZoomStepY, stepY);
        QCOMPARE(frmMain->imgLayer->size(), frmMain->Image1->size());
    }

    // A JPEG entry becomes the encoding of its decoded, turned pixels, and is read back;
    // only Rotate Right takes the zoom steps from the turned picture.
    void jpegEntryIsDecodedTurnedAndEncoded_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("turns");
        QTest::newRow("right") << ".jpg" << "R";
        QTest::newRow("left") << ".jpg" << "L";
        QTest::newRow("upper-case .JPG") << ".JPG" << "R";
        QTest::newRow(".jpeg, left") << ".jpeg" << "L";
    }
    void jpegEntryIsDecodedTurnedAndEncoded()
    {
        QFETCH(QString, ext);
        QFETCH(QString, turns);
        ViewerRun run;
        const QString file = jpegFile("picture" + ext, patterned(80, 30));
        const QByteArray original = bytesOf(file);
        open(run, {file});
        QCOMPARE(ZoomStepX, 8);
        QCOMPARE(ZoomStepY, 3);

        const int angle = turns == "R" ? 90 : 270;
        turn(turns[0]);
        QVERIFY(run.dialogs->errors.isEmpty());
        const QByteArray written = bytesOf(file);
        QCOMPARE(written, plat::JpegImage::encode(quarterTurn(plat::JpegImage::decode(original), angle)));
        QVERIFY(jpegOf(frmMain->Image1) && jpegOf(slot(1)));
        QCOMPARE(jpegOf(frmMain->Image1)->data(), written);
        QCOMPARE(jpegOf(slot(1))->data(), written);
        QCOMPARE(frmMain->Image1->size(), QSize(30, 80));
        QCOMPARE(frmMain->imgLayer->size(), QSize(30, 80));
        QCOMPARE(ZoomStepX, angle == 90 ? 3 : 8);
        QCOMPARE(ZoomStepY, angle == 90 ? 8 : 3);
    }

    // Each menu item, pop-up twin, tool button and shortcut turns the selected picture
    // its way; the comment line follows the selected slot.
    void everyControlTurnsItsWay_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("angle");
        QTest::newRow("mnuRotateLeft") << "mnuRotateLeft" << 270;
        QTest::newRow("RotateLeft2") << "RotateLeft2" << 270;
        QTest::newRow("btnLeft") << "btnLeft" << 270;
        QTest::newRow("Ctrl+L") << "Ctrl+L" << 270;
        QTest::newRow("mnuRotateRight") << "mnuRotateRight" << 90;
        QTest::newRow("RotateRight1") << "RotateRight1" << 90;
        QTest::newRow("btnRight") << "btnRight" << 90;
        QTest::newRow("Ctrl+R") << "Ctrl+R" << 90;
    }
    void everyControlTurnsItsWay()
    {
        QFETCH(QString, control);
        QFETCH(int, angle);
        ViewerRun run;
        const plat::Bitmap first = patterned(3, 2), second = patterned(4, 5);
        const QString secondFile = bmpFile("second.bmp", second);
        open(run, {bmpFile("first.bmp", first), secondFile});
        // The main view shows entry 1 while entry 2 is selected (follow mode off).
        QTest::mouseClick(frmMain->BtnDown, Qt::LeftButton);
        QCOMPARE(CurrentSlot, 2);
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c1"));

        if (control.startsWith("Ctrl+"))
            QTest::keyClick(frmMain, control == "Ctrl+L" ? Qt::Key_L : Qt::Key_R, Qt::ControlModifier);
        else if (auto* button = frmMain->findChild<plat::TToolButton*>(control))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            ViewerRun::click(frmMain->findChild<plat::TMenuItem*>(control));
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(firstDifference(plat::decodeBmp(bytesOf(secondFile)), quarterTurn(second, angle)), QString());
        QCOMPARE(firstDifference(shownBitmap(frmMain->Image1), quarterTurn(second, angle)), QString());
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c2"));
    }

    // A rewrite the file refuses (a second name for it) is reported once; the main view
    // and the slot show the picture on disk again, so the next Effects OK with nothing
    // changed writes that picture back unturned.
    void refusedRewriteShowsThePictureOnDisk_data() { addTurnedKinds(); }
    void refusedRewriteShowsThePictureOnDisk()
    {
        QFETCH(QString, ext);
        ViewerRun run;
        const plat::Bitmap source = patterned(6, 4);
        const QString file = ext == ".bmp" ? bmpFile("picture.bmp", source) : jpegFile("picture.jpg", source);
        const QByteArray original = bytesOf(file);
        QCOMPARE(::link(plat::encodeName(file).constData(), plat::encodeName(path("second" + ext)).constData()), 0);
        open(run, {file});
        const plat::Bitmap onDisk = decodedFile(file);

        turn('R');
        QCOMPARE(run.dialogs->errors, QStringList{"Unable to write to " + file});
        QCOMPARE(bytesOf(file), original);
        QCOMPARE(frmMain->Image1->size(), QSize(6, 4));
        QCOMPARE(firstDifference(shownBitmap(frmMain->Image1), onDisk), QString());
        QCOMPARE(firstDifference(shownBitmap(slot(1)), onDisk), QString());

        // The file takes writes again; OK in the effects dialog writes the picture shown.
        QVERIFY(QFile::remove(path("second" + ext)));
        QTimer::singleShot(0, [] { QTest::mouseClick(frmEffects->butApply, Qt::LeftButton); });
        ViewerRun::click(frmMain->mnuEffects);
        QCOMPARE(run.dialogs->errors.size(), 1);
        QCOMPARE(decodedFile(file).width(), 6);
        if (ext == ".bmp")
            QCOMPARE(firstDifference(decodedFile(file), source), QString());
    }

    // The frame laid over the main view covers a turned picture, BMP and JPEG alike.
    void frameFollowsTheTurnedPicture_data() { addTurnedKinds(); }
    void frameFollowsTheTurnedPicture()
    {
        QFETCH(QString, ext);
        ViewerRun run;
        const QString file = ext == ".bmp" ? bmpFile("picture.bmp", patterned(50, 30))
                                           : jpegFile("picture.jpg", patterned(50, 30));
        open(run, {file});
        QCOMPARE(frmMain->imgLayer->size(), QSize(50, 30));
        for (QChar t : QStringLiteral("RLL")) {
            turn(t);
            QVERIFY(run.dialogs->errors.isEmpty());
            QCOMPARE(frmMain->imgLayer->size(), frmMain->Image1->size());
        }
        QCOMPARE(frmMain->imgLayer->size(), QSize(30, 50));
    }

    // An entry of another picture kind is written back as it was read, not turned.
    void otherKindIsWrittenBackUnchanged()
    {
        ViewerRun run;
        QImage icon(16, 8, QImage::Format_ARGB32);
        icon.fill(qRgb(10, 200, 30));
        icon.setPixel(0, 0, qRgb(255, 0, 0));
        QVERIFY(icon.save(path("picture.ico"), "ICO"));
        const QByteArray original = bytesOf(path("picture.ico"));
        open(run, {path("picture.ico")});
        turn('R');
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(CurrentExt, QStringLiteral(".ico"));
        QCOMPARE(bytesOf(path("picture.ico")), original);
        QCOMPARE(frmMain->Image1->size(), QSize(16, 8));
    }

    // Undo after an effect on one picture, at several strip positions: the file is the
    // one read before the effect, byte for byte; the slot showing the entry and the
    // main view follow the rules of the strip.
    void undoRestoresTheFile_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("moves"); // after the effect on entry 2 (slot 2)
        QTest::addColumn<int>("restoredSlot"); // 0: the entry is scrolled out
        QTest::addColumn<bool>("mainRestored");
        QTest::newRow("strip as it was") << ".jpg" << "" << 2 << true;
        QTest::newRow("8-bit BMP, strip as it was") << ".bmp" << "" << 2 << true;
        QTest::newRow("another slot selected") << ".jpg" << "click3" << 2 << false;
        QTest::newRow("scrolled, entry selected in slot 1") << ".jpg" << "down down click1" << 1 << true;
        QTest::newRow("entry scrolled out") << ".jpg" << "down down down" << 0 << false;
    }
    void undoRestoresTheFile()
    {
        QFETCH(QString, ext);
        QFETCH(QString, moves);
        QFETCH(int, restoredSlot);
        QFETCH(bool, mainRestored);
        ViewerRun run;
        ViewerRun::setOuterHeight(130 + 3 * 130);
        QCOMPARE(SlotCount, 3);
        QStringList files;
        for (int i = 1; i <= 6; ++i) {
            const plat::Bitmap b = patterned(20 + i, 10 + i, ext == ".bmp" ? PixelFormat::pf8bit : PixelFormat::pf24bit);
            const QString name = QStringLiteral("entry%1%2").arg(i).arg(ext);
            files << (ext == ".bmp" ? bmpFile(name, b) : jpegFile(name, b.toBitmap24()));
        }
        open(run, files);
        const QByteArray original = bytesOf(files[1]);
        QTest::mouseClick(slot(2), Qt::LeftButton);
        applyEffectAsOk();
        QVERIFY(bytesOf(files[1]) != original);

        for (const QString& move : moves.split(' ', Qt::SkipEmptyParts)) {
            if (move == "down")
                QTest::mouseClick(frmMain->BtnDown, Qt::LeftButton);
            else
                QTest::mouseClick(slot(move.mid(5).toInt()), Qt::LeftButton);
        }
        const int current = TopIndex + CurrentSlot;
        std::vector<plat::Bitmap> slotsBefore;
        for (int k = 1; k <= SlotCount; ++k)
            slotsBefore.push_back(shownBitmap(slot(k)));
        const plat::Bitmap selectedBefore = shownBitmap(slot(CurrentSlot));

        ViewerRun::click(frmMain->mnuUndo);
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(bytesOf(files[1]), original);
        const plat::Bitmap restored = decodedFile(files[1]);
        for (int k = 1; k <= SlotCount; ++k) {
            const plat::Bitmap expected = k == restoredSlot ? restored : slotsBefore[size_t(k - 1)];
            QCOMPARE(firstDifference(shownBitmap(slot(k)), expected), QString());
        }
        if (restoredSlot && ext == ".jpg")
            QCOMPARE(jpegOf(slot(restoredSlot))->data(), original);
        QCOMPARE(firstDifference(shownBitmap(frmMain->Image1), mainRestored ? restored : selectedBefore),
                 QString());
        if (!mainRestored)
            QCOMPARE(panel(1), QStringLiteral("Image: %1 / 6").arg(current));
        QVERIFY(!undoEnabled());
        QVERIFY(frmMain->bitUndo->picture().graphic());
    }

    // The record is the picture from before the effect: a rotation after the effect
    // does not change what Undo writes.
    void undoAfterRotationWritesTheUnturnedPicture()
    {
        ViewerRun run;
        const QString file = jpegFile("entry.jpg", patterned(24, 16));
        const QByteArray original = bytesOf(file);
        open(run, {file});
        applyEffectAsOk();
        turn('R');
        QCOMPARE(frmMain->Image1->size(), QSize(16, 24));
        QVERIFY(undoEnabled());
        ViewerRun::click(frmMain->mnuUndo1);
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(bytesOf(file), original);
        QCOMPARE(jpegOf(frmMain->Image1)->data(), original);
        QCOMPARE(frmMain->Image1->size(), QSize(24, 16));
        QVERIFY(!undoEnabled());
    }

    // A write that fails is reported and keeps Undo available with its record.
    void undoThatCannotWriteStaysAvailable()
    {
        ViewerRun run;
        const QString file = jpegFile("entry.jpg", patterned(24, 16));
        open(run, {file});
        applyEffectAsOk();
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file)); // a folder where the file was: it cannot be replaced
        QTest::mouseClick(frmMain->butUndo, Qt::LeftButton);
        QCOMPARE(run.dialogs->errors.size(), 1);
        QVERIFY(undoEnabled());
        QVERIFY(jpegOf(frmMain->bitUndo));
    }

    // Copy takes what the main view shows, not the selected slot: a JPEG as its decoded
    // pixels, an 8-bit bitmap with its palette.
    void copyTakesTheMainView()
    {
        ViewerRun run;
        const QString jpeg = jpegFile("first.jpg", patterned(20, 10));
        const plat::Bitmap indexed = patterned(6, 4, PixelFormat::pf8bit);
        open(run, {jpeg, bmpFile("second.bmp", indexed), jpegFile("third.jpg", patterned(9, 9))});
        QTest::mouseClick(frmMain->BtnDown, Qt::LeftButton); // the main view stays on entry 1
        QCOMPARE(CurrentSlot, 2);

        ViewerRun::click(frmMain->mnuCopy);
        QVERIFY(run.dialogs->errors.isEmpty());
        QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(firstDifference(plat::Bitmap::fromImage(copied), plat::JpegImage::decode(bytesOf(jpeg))),
                 QString());

        QTest::mouseClick(slot(2), Qt::LeftButton);
        QTest::keyClick(frmMain, Qt::Key_C, Qt::ControlModifier);
        copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.format(), QImage::Format_Indexed8);
        QCOMPARE(copied.color(5), qRgb(indexed.palette()[5].red, indexed.palette()[5].green, indexed.palette()[5].blue));
        QCOMPARE(copied.pixelIndex(2, 3), int(indexed.scanLine(3)[2]));
        QCOMPARE(firstDifference(plat::Bitmap::fromImage(copied), indexed.toBitmap24()), QString());
    }

    // The program gets the picture's path as its one argument, whatever the path holds;
    // after OK the viewer reads the picture the program saved.
    void externalProgramGetsThePathAsOneArgument()
    {
        ViewerRun run;
        QVERIFY(QDir().mkdir(path("ext prog")));
        const QString program = path("ext prog/record args");
        QVERIFY(QFile::copy(QStringLiteral(RECORD_ARGS), program));
        QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString picture = jpegFile("my pic; touch injected $HOME 'q' \"d\" $(touch injected2).jpg", patterned(20, 10));
        const QString edited = jpegFile("edited.jpg", patterned(12, 7));
        qputenv("LUMERAMA_ARGS_FILE", plat::encodeName(path("args")));
        qputenv("LUMERAMA_REPLACEMENT", plat::encodeName(edited));
        open(run, {picture, jpegFile("other.jpg", patterned(30, 30))});
        QTest::mouseClick(slot(2), Qt::LeftButton);
        QTest::mouseClick(frmMain->BtnUp, Qt::LeftButton); // entry 1 selected, entry 2 shown
        QCOMPARE(frmMain->Image1->width(), 30);
        frmSettings->ExterText->setText(program);
        auto waiting = std::make_unique<WaitingDialogs>();
        WaitingDialogs* dialogs = waiting.get();
        dialogs->waitFor = path("args");
        plat::setDialogs(std::move(waiting));

        ViewerRun::click(frmMain->mnuExt);
        qunsetenv("LUMERAMA_ARGS_FILE");
        qunsetenv("LUMERAMA_REPLACEMENT");
        QVERIFY(dialogs->errors.isEmpty());
        QCOMPARE(dialogs->messages, QStringList{QStringLiteral("Press OK after closing external program")});
        QCOMPARE(bytesOf(path("args")), plat::encodeName(picture) + '\0');
        for (const QString& dir : {m_dir->path(), QDir::currentPath()})
            for (const char* name : {"injected", "injected2"})
                QVERIFY2(!QFile::exists(dir + '/' + name), name);
        QCOMPARE(jpegOf(frmMain->Image1)->data(), bytesOf(edited));
        QCOMPARE(jpegOf(slot(1))->data(), bytesOf(edited));
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c1"));
        QCOMPARE(frmMain->imgLayer->size(), QSize(12, 7));
        QCOMPARE(ZoomStepX, 1);
        QCOMPARE(ZoomStepY, 0);
    }

    // A program that cannot be started is reported with its path; nothing waits for it
    // and the picture is not read again (here changed behind the viewer's back).
    void programThatCannotStartIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("no such file") << "missing";
        QTest::newRow("not executable") << "plain";
        QTest::newRow("a folder") << "folder";
    }
    void programThatCannotStartIsReported()
    {
        QFETCH(QString, kind);
        ViewerRun run;
        const QString file = jpegFile("entry.jpg", patterned(20, 10));
        const QByteArray before = bytesOf(file);
        open(run, {file});
        const QString program = path("program " + kind);
        if (kind == "plain")
            writeBytes(program, "#!/bin/sh\nexit 0\n");
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(program));
        frmSettings->ExterText->setText(program);
        writeBytes(file, bytesOf(jpegFile("changed.jpg", patterned(5, 5))));
        ViewerRun::click(frmMain->mnuExt);
        QCOMPARE(run.dialogs->errors, QStringList{"The external program could not be started: " + program});
        QVERIFY(run.dialogs->messages.isEmpty());
        QCOMPARE(jpegOf(frmMain->Image1)->data(), before);
        QCOMPARE(jpegOf(slot(1))->data(), before);
    }

    // A program that removed the picture: its reload fails and the main view keeps the
    // selected picture.
    void pictureGoneAfterTheProgram()
    {
        ViewerRun run;
        const QString file = jpegFile("entry.jpg", patterned(20, 10));
        const QByteArray before = bytesOf(file);
        open(run, {file});
        frmSettings->ExterText->setText(QStringLiteral("/bin/true"));
        QVERIFY(QFile::remove(file));
        ViewerRun::click(frmMain->mnuExt);
        QCOMPARE(run.dialogs->messages, QStringList{QStringLiteral("Press OK after closing external program")});
        QCOMPARE(run.dialogs->errors.size(), 1);
        QCOMPARE(jpegOf(frmMain->Image1)->data(), before);
        QCOMPARE(jpegOf(slot(1))->data(), before);
    }

    // A setting of one character or none only shows the selected picture and comment.
    void shortSettingStartsNothing_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("empty") << "";
        QTest::newRow("one character") << "x";
    }
    void shortSettingStartsNothing()
    {
        QFETCH(QString, setting);
        ViewerRun run;
        open(run, {jpegFile("first.jpg", patterned(20, 10)), jpegFile("second.jpg", patterned(8, 8))});
        QTest::mouseClick(frmMain->BtnDown, Qt::LeftButton);
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c1"));
        frmSettings->ExterText->setText(setting);
        ViewerRun::click(frmMain->mnuExt);
        QVERIFY(run.dialogs->messages.isEmpty() && run.dialogs->errors.isEmpty());
        QCOMPARE(frmMain->Image1->width(), 8);
        QCOMPARE(frmMain->LabelComent->Caption(), QStringLiteral("c2"));
    }

    // Without a collection the slots hold no picture: the commands do nothing.
    void commandsWithoutAPictureDoNothing()
    {
        ViewerRun run;
        frmSettings->ExterText->setText(QStringLiteral("/bin/true"));
        plat::guard([] {
            frmMain->mnuRotateRightClick();
            frmMain->mnuRotateLeftClick();
            frmMain->mnuUndoClick();
            frmMain->mnuCopyClick();
            frmMain->mnuExtClick();
        });
        QVERIFY(run.dialogs->errors.isEmpty() && run.dialogs->messages.isEmpty());
        QVERIFY(!frmMain->Image1->picture().graphic());
    }
};

QTEST_MAIN(TestPictureCommands)
#include "test_picture_commands.moc"
