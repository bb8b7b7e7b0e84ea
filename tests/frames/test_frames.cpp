// The frame dialog, the frame over the main view, and the about box.
#include "viewer/ViewerFixture.h"

#include "platform/controls/FileDialogs.h"
#include "platform/controls/Label.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/TreeView.h"
#include "viewer/AboutBox.h"
#include "viewer/FrameDialog.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QProcess>
#include <QtEndian>

namespace {

// The frame files by node, as the build puts them beside the program.
QString frameFile(int node) { return plat::programDir() + QLatin1Char('/') + FrameFileOfNode(node); }

// A picture's pixels as 24-bit rows, for comparing what was loaded.
QByteArray pixels(const plat::Picture& picture)
{
    if (picture.empty())
        return QByteArray();
    const plat::Bitmap bmp = picture.graphic()->toBitmap24();
    QByteArray bytes;
    for (int y = 0; y < bmp.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(bmp.scanLine(y)), bmp.width() * 3);
    return bytes;
}

QByteArray filePixels(const QString& path)
{
    plat::Picture picture;
    picture.loadFromFile(path);
    return pixels(picture);
}

QByteArray preview() { return pixels(frmLayer->imgLayer->picture()); }
QByteArray overlay() { return pixels(frmMain->imgLayer->picture()); }

// Clicks a node as the user does: its group opened, a left click on its text.
void clickNode(int node)
{
    plat::TTreeView* tree = frmLayer->TreeView1;
    if (QTreeWidgetItem* item = tree->node(node); item && item->parent())
        item->parent()->setExpanded(true);
    QCoreApplication::processEvents();
    const QRect r = tree->nodeRect(node);
    QVERIFY2(r.isValid(), qPrintable(QStringLiteral("node %1 not shown").arg(node)));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, r.center());
}

// A frame of 20 x 15 pixels with a 2-pixel border of `border` around `inner`; its
// bottom-left pixel is `corner`.
QByteArray bmp24(QRgb border, QRgb inner, QRgb corner)
{
    plat::Bitmap bmp(20, 15, plat::PixelFormat::pf24bit);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool edge = x < 2 || y < 2 || x >= 18 || y >= 13;
            const QRgb c = x == 0 && y == 14 ? corner : edge ? border : inner;
            uint8_t* p = bmp.scanLine(y) + 3 * x;
            p[0] = uint8_t(qBlue(c));
            p[1] = uint8_t(qGreen(c));
            p[2] = uint8_t(qRed(c));
        }
    QTemporaryDir dir;
    const QString path = dir.path() + "/f.bmp";
    plat::writePicture24(bmp, path);
    return readBytes(path);
}

// The same shape as a two-colour bitmap: black border (bottom-left pixel included), white inside.
QByteArray bmp1()
{
    const int w = 20, h = 15, stride = 4;
    QByteArray data;
    auto u16 = [&](int v) { data.append(char(v & 255)).append(char(v >> 8 & 255)); };
    auto u32 = [&](int v) { u16(v & 0xFFFF); u16(v >> 16 & 0xFFFF); };
    data.append("BM");
    u32(62 + stride * h); u32(0); u32(62);
    u32(40); u32(w); u32(h); u16(1); u16(1); u32(0); u32(stride * h); u32(2835); u32(2835); u32(2); u32(0);
    data.append(QByteArray("\0\0\0\0\xff\xff\xff\0", 8)); // black, white
    for (int y = h - 1; y >= 0; --y) {
        QByteArray line(stride, '\0');
        for (int x = 0; x < w; ++x)
            if (!(x < 2 || y < 2 || x >= w - 2 || y >= h - 2))
                line[x / 8] = char(uchar(line[x / 8]) | (0x80 >> (x % 8)));
        data += line;
    }
    return data;
}

QRgb rgbAt(const QImage& image, int x, int y) { return image.pixel(x, y) | 0xFF000000; }

} // namespace

class TestFrames : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

    // One entry: a picture of one colour, 200 x 150.
    QString collection(const QString& name, QRgb colour)
    {
        const QString pic = path(name + ".bmp");
        writePicture(pic, 200, 150, qRed(colour), qGreen(colour), qBlue(colour));
        return writeCollection(path(name + ".glr"), {pic});
    }
    static void open(ViewerRun& run, const QString& glr)
    {
        run.open(glr);
        QVERIFY(run.dialogs->errors.isEmpty());
    }
    // Runs the frame command; `inside` runs while the dialog is up (with a safety close).
    static void frameCommand(const std::function<void()>& inside)
    {
        bool ran = false;
        QTimer::singleShot(0, frmLayer, [&] {
            ran = true;
            inside();
        });
        QTimer::singleShot(5000, frmLayer, [] { frmLayer->close(); });
        frmMain->mnuLayerClick();
        QVERIFY(ran);
        QVERIFY(!frmLayer->isVisible());
    }
    static void pressKey(Qt::Key key)
    {
        frmLayer->activateWindow();
        frmLayer->TreeView1->setFocus();
        QTest::keyClick(frmLayer->TreeView1, key);
    }

private slots:
    // What the language file will address by position: 13 nodes, two collapsed groups.
    void treeNodesByPosition()
    {
        ViewerRun run;
        plat::TTreeView* tree = frmLayer->TreeView1;
        const QStringList texts = {"Frames", "Wooden 1", "Wooden 2", "Wooden 3", "3D", "New Year", "Stone",
                                   "Other", "Snow", "Prison", "Flowers", "Sun", "Water"};
        QCOMPARE(tree->nodeCount(), int(texts.size()));
        for (int i = 0; i < texts.size(); ++i) {
            const bool group = i == 0 || i == 7;
            QCOMPARE(tree->nodeText(i), texts[i]);
            QCOMPARE(tree->node(i)->parent() ? tree->indexOf(tree->node(i)->parent()) : -1,
                     group ? -1 : i < 7 ? 0 : 7);
            QCOMPARE(tree->node(i)->isExpanded(), false);
            QVERIFY(tree->node(i)->icon(0).isNull());
            QCOMPARE(FrameFileOfNode(i).isEmpty(), group);
        }
        QVERIFY(!(tree->node(1)->flags() & Qt::ItemIsEditable));
        QCOMPARE(frmLayer->Caption(), QStringLiteral("Add a frame"));
        QCOMPARE(frmLayer->btnOK->text(), QStringLiteral("    OK"));
    }

    void eachNodeLoadsItsOwnFile_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("file");
        const char* files[] = {"f1", "f2", "f3", "f4", "f5", "f6", "o1", "o2", "o3", "o4", "o5"};
        const int nodes[] = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12};
        for (int k = 0; k < 11; ++k)
            QTest::newRow(files[k]) << nodes[k] << QStringLiteral("Frames/%1.bmp").arg(files[k]);
    }
    void eachNodeLoadsItsOwnFile()
    {
        QFETCH(int, node);
        QFETCH(QString, file);
        ViewerRun run;
        frmLayer->show();
        clickNode(node);
        QVERIFY(run.dialogs->errors.isEmpty());
        QCOMPARE(frmLayer->TreeView1->selectedIndex(), node);
        const QByteArray expected = filePixels(plat::programDir() + "/" + file);
        QVERIFY(!expected.isEmpty());
        QVERIFY(preview() == expected);
        // The artwork is mostly left out (the bottom-left pixel's colour, white for the
        // two-colour one), the frame itself drawn.
        const QImage shown = plat::transparentImage(*frmLayer->imgLayer->picture().graphic());
        int leftOut = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                leftOut += qAlpha(shown.pixel(x, y)) == 0;
        const double part = double(leftOut) / (shown.width() * shown.height());
        QVERIFY2(part > 0.4 && part < 0.97, qPrintable(QString::number(part)));
        const auto* bmp = dynamic_cast<const plat::Bitmap*>(frmLayer->imgLayer->picture().graphic());
        QVERIFY(bmp);
        if (bmp->pixelFormat() != plat::PixelFormat::pf1bit)
            QCOMPARE(qAlpha(shown.pixel(0, shown.height() - 1)), 0);
        frmLayer->close();
    }

    // Groups load nothing; a click on the selected node loads again; the keyboard loads nothing.
    void whatAClickLoads()
    {
        ViewerRun run;
        frmLayer->show();
        plat::TTreeView* tree = frmLayer->TreeView1;
        clickNode(2);
        const QByteArray wooden2 = filePixels(frameFile(2));
        QVERIFY(preview() == wooden2);
        clickNode(0);
        QCOMPARE(tree->selectedIndex(), 0);
        QVERIFY(preview() == wooden2);
        clickNode(7);
        QVERIFY(preview() == wooden2);
        // Moving down from the group with the keyboard selects "Snow" and loads nothing.
        tree->node(7)->setExpanded(true);
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->selectedIndex(), 8);
        QVERIFY(preview() == wooden2);
        // Clicking the selected node, or beside every node, loads the selected frame.
        frmLayer->btnRemoveClick();
        clickNode(8);
        QVERIFY(preview() == filePixels(frameFile(8)));
        frmLayer->btnRemoveClick();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(10, tree->viewport()->height() - 3));
        QCOMPARE(tree->selectedIndex(), 8);
        QVERIFY(preview() == filePixels(frameFile(8)));
        QVERIFY(run.dialogs->errors.isEmpty());
        frmLayer->close();
    }

    // Esc empties the preview and keeps the dialog; Enter then gives a visible, empty overlay.
    void escThenEnter()
    {
        ViewerRun run;
        open(run, collection("esc", qRgb(10, 200, 30)));
        QVERIFY(!frmMain->imgLayer->isVisible());
        frameCommand([&] {
            clickNode(1);
            QVERIFY(!preview().isEmpty());
            pressKey(Qt::Key_Escape);
            QVERIFY(preview().isEmpty());
            QVERIFY(frmLayer->isVisible());
            pressKey(Qt::Key_Return);
        });
        QVERIFY(frmMain->imgLayer->isVisible());
        QVERIFY(frmMain->imgLayer->picture().empty());
        QCOMPARE(frmMain->imgLayer->size(), frmMain->Image1->size());
        QVERIFY(run.dialogs->errors.isEmpty());
    }

    // OK lays the frame over the picture; Remove then the close box keeps it there, and
    // the dialog opens again with its preview empty.
    void okRemoveAndTheCloseBox()
    {
        ViewerRun run;
        open(run, collection("ok", qRgb(10, 200, 30)));
        // The command shows the selected slot's picture in the main view first.
        frmMain->Image1->picture().clear();
        frameCommand([&] {
            QCOMPARE(frmMain->Image1->picture().width(), 200);
            clickNode(4);
            QTest::mouseClick(frmLayer->btnOK, Qt::LeftButton);
        });
        const QByteArray threeD = filePixels(frameFile(4));
        QVERIFY(overlay() == threeD);
        QVERIFY(frmMain->imgLayer->isVisible());
        frameCommand([&] {
            QVERIFY(preview() == threeD);
            QTest::mouseClick(frmLayer->btnRemove, Qt::LeftButton);
            QVERIFY(preview().isEmpty());
            QVERIFY(overlay() == threeD);
            frmLayer->close(); // the close box
        });
        QVERIFY(overlay() == threeD);
        QVERIFY(frmMain->imgLayer->isVisible());
        frameCommand([&] {
            QVERIFY(preview().isEmpty());
            QCOMPARE(frmLayer->TreeView1->selectedIndex(), 4);
            frmLayer->close();
        });
    }

    // The rendered main view: the frame's border over the picture, the picture through the rest.
    void overlayOverThePicture_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QRgb>("border");
        QTest::addColumn<QRgb>("corner");
        // The bottom-left pixel's colour is left out, wherever else it stands.
        QTest::newRow("24-bit") << bmp24(qRgb(200, 0, 0), qRgb(0, 0, 90), qRgb(0, 0, 90)) << qRgb(200, 0, 0)
                                << qRgb(10, 200, 30);
        // White is left out of a two-colour bitmap, not its black bottom-left pixel.
        QTest::newRow("two-colour") << bmp1() << qRgb(0, 0, 0) << qRgb(0, 0, 0);
    }
    void overlayOverThePicture()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QRgb, border);
        QFETCH(QRgb, corner);
        const QRgb picture = qRgb(10, 200, 30);
        ViewerRun run;
        open(run, collection("view", picture));
        const QString file = path("frame.bmp");
        writeBytes(file, frame);
        run.dialogs->pictureAnswers.push_back(QStringList{file});
        frameCommand([&] {
            QTest::mouseClick(frmLayer->btnExtern, Qt::LeftButton);
            QCOMPARE(run.dialogs->requests.back().filter, QStringLiteral("Bitmaps (BMP)|*.bmp"));
            QVERIFY(!run.dialogs->requests.back().multiSelect);
            frmLayer->btnOKClick();
        });
        QVERIFY(run.dialogs->errors.isEmpty());
        // As Is at 200 x 150, then the other modes and a zoom: the frame keeps to the picture.
        const std::function<void()> views[] = {
            [] {}, [] { frmMain->Stretch1Click(); }, [] { frmMain->Proportional2Click(); },
            [] { frmMain->AsIs1Click(); frmMain->mnuZoomInClick(); frmMain->mnuZoomInClick(); }};
        for (const auto& view : views) {
            view();
            QCoreApplication::processEvents();
            const QRect r = frmMain->Image1->geometry();
            QCOMPARE(frmMain->imgLayer->geometry(), r);
            const QImage shot = frmMain->BordShape->contents()->grab().toImage();
            // A frame pixel is a tenth of the picture's width.
            const int cellX = r.width() / 20, cellY = r.height() / 15;
            QCOMPARE(rgbAt(shot, r.x() + cellX / 2, r.y() + cellY / 2), border);
            QCOMPARE(rgbAt(shot, r.x() + r.width() - 1 - cellX / 2, r.y() + 5 * cellY + 1), border);
            // In Proportional the picture need not reach the corner of the view.
            if (frmMain->Image1->destRect() == frmMain->Image1->rect() || corner == border)
                QCOMPARE(rgbAt(shot, r.x() + cellX / 2, r.y() + r.height() - 1 - cellY / 2), corner);
            QCOMPARE(rgbAt(shot, r.center().x(), r.center().y()), picture);
        }
    }

    // A missing or unknown file: the platform's message, the preview and the dialog stay.
    void filesThatDoNotLoad_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "gone.bmp" << "File not found: ";
        QTest::newRow("no picture kind") << "notes.txt" << "Unknown picture file extension (.txt): ";
        QTest::newRow("damaged") << "damaged.bmp" << "Bitmap image is not valid: ";
    }
    void filesThatDoNotLoad()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        ViewerRun run;
        open(run, collection("load", qRgb(10, 200, 30)));
        writeBytes(path("notes.txt"), "text");
        writeBytes(path("damaged.bmp"), "BM not really");
        run.dialogs->pictureAnswers.push_back(QStringList{path(name)});
        run.dialogs->pictureAnswers.push_back(std::nullopt);
        frameCommand([&] {
            clickNode(5);
            QTest::mouseClick(frmLayer->btnExtern, Qt::LeftButton);
            // The message names the file.
            QCOMPARE(run.dialogs->errors, QStringList({message + path(name)}));
            QVERIFY(frmLayer->isVisible());
            QVERIFY(preview() == filePixels(frameFile(5)));
            // Cancelling the dialog changes nothing either.
            QTest::mouseClick(frmLayer->btnExtern, Qt::LeftButton);
            QVERIFY(preview() == filePixels(frameFile(5)));
            frmLayer->close();
        });
        QCOMPARE(run.dialogs->errors.size(), 1);
    }

    // The real picture-open dialog shows the highlighted picture beside the list.
    void pictureDialogPreview()
    {
        const QString folder = QFileInfo(frameFile(1)).absolutePath();
        QSize shown;
        QTimer::singleShot(0, [&] {
            QFileDialog* dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())));
            QAbstractItemView* list = nullptr;
            for (QAbstractItemView* v : dialog->findChildren<QAbstractItemView*>())
                if (v->isVisible() && v->objectName() == QLatin1String("treeView"))
                    list = v;
            QVERIFY(list);
            QTRY_COMPARE(list->model()->rowCount(list->rootIndex()), 11);
            for (int row = 0; row < 11; ++row) {
                const QModelIndex i = list->model()->index(row, 0, list->rootIndex());
                if (i.data().toString() == QLatin1String("o2.bmp"))
                    list->setCurrentIndex(i);
            }
            for (QLabel* l : dialog->findChildren<QLabel*>())
                if (!l->pixmap().isNull())
                    shown = l->pixmap().size();
            dialog->reject();
        });
        QTimer::singleShot(10000, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
        plat::DialogService real;
        QVERIFY(!real.openPictures(nullptr, {QString(), QStringLiteral("Bitmaps (BMP)|*.bmp"), QString(), folder,
                                             QString()}));
        QCOMPARE(shown, QSize(160, 120));
    }

    // A copy of this program under another name finds the frames beside itself, as
    // the build placed them beside the viewer; without them, the platform's message.
    void framesBesideAnExecutableOfAnyName()
    {
        const QString folder = path("elsewhere");
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + "/picture-viewer-copy";
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QVERIFY(QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::ExeOwner));
        auto runCopy = [&] {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            child.setProcessEnvironment(env);
            child.start(copy, {"--click-frame-node", "3"});
            if (!child.waitForFinished(60000))
                return QByteArray("<timeout>");
            const QByteArray out = child.readAllStandardOutput().trimmed();
            return out.isEmpty() ? "<nothing> " + child.readAllStandardError() : out;
        };
        QCOMPARE(runCopy(), "error: File not found: " + QFile::encodeName(folder) + "/Frames/f3.bmp");
        const QString built = QFileInfo(QStringLiteral(LUMERAMA_BINARY)).absolutePath() + "/Frames";
        QVERIFY(QDir().mkpath(folder + "/Frames"));
        for (const QString& name : QDir(built).entryList({"*.bmp"}, QDir::Files))
            QVERIFY(QFile::copy(built + "/" + name, folder + "/Frames/" + name));
        QCOMPARE(QDir(folder + "/Frames").entryList(QDir::Files).size(), 11);
        const QByteArray expected = filePixels(built + "/f3.bmp");
        QCOMPARE(runCopy(), "loaded " + QByteArray::number(qChecksum(expected)));
    }

    void aboutBox()
    {
        ViewerRun run;
        QCOMPARE(frmAbout->Image2->picture().width(), 454);
        QCOMPARE(frmAbout->Image2->picture().height(), 300);
        QCOMPARE(frmAbout->Label1->Caption(), QStringLiteral("Version 2.1"));
        QCOMPARE(frmAbout->Label6->Caption(), QStringLiteral("build 2502"));
        QCOMPARE(frmAbout->Label3->Caption(), MakerWebPage);
        QCOMPARE(frmAbout->Label4->Caption(), SupportMailAddress);
        QVERIFY(frmAbout->windowFlags() & Qt::FramelessWindowHint);
        // OK closes the box the About command showed.
        bool shown = false;
        QTimer::singleShot(0, frmAbout, [&] {
            shown = frmAbout->isVisible();
            QTest::mouseClick(frmAbout->SpeedButton1, Qt::LeftButton);
        });
        QTimer::singleShot(5000, frmAbout, [] { frmAbout->close(); });
        ViewerRun::click(frmMain->mnuAbout);
        QVERIFY(shown);
        QVERIFY(!frmAbout->isVisible());
    }

    // The links hand their addresses to the desktop's URL handler; when none answers, or the
    // one there reports that nothing took the address, the user is told which address.
    void aboutLinksOpenTheirAddresses()
    {
        ViewerRun run;
        frmAbout->show();
        const QByteArray oldPath = qgetenv("PATH");
        const QString bin = path("bin"), failing = path("failing"), empty = path("empty");
        for (const QString& folder : {bin, failing, empty})
            QVERIFY(QDir().mkpath(folder));
        const QString log = path("opened.txt");
        writeUrlHandler(bin, log, 0);
        writeUrlHandler(failing, path("failed.txt"), 3);
        qputenv("PATH", bin.toUtf8());
        QTest::mouseClick(frmAbout->Label3, Qt::LeftButton);
        QTRY_COMPARE(readBytes(log), QByteArray("https://lumerama.example.org/\n"));
        QTest::mouseClick(frmAbout->Label4, Qt::LeftButton);
        QTRY_COMPARE(readBytes(log),
                     QByteArray("https://lumerama.example.org/\nmailto:help@lumerama.example.org\n"));
        // The main window's on-line command opens the same page.
        ViewerRun::click(frmMain->mnuOnline);
        QTRY_COMPARE(readBytes(log).count('\n'), 3);
        QVERIFY(readBytes(log).endsWith("\nhttps://lumerama.example.org/\n"));
        QTest::qWait(200);
        QVERIFY(run.dialogs->errors.isEmpty());

        // A handler that finds no program for the address.
        qputenv("PATH", failing.toUtf8());
        QTest::mouseClick(frmAbout->Label3, Qt::LeftButton);
        QTRY_COMPARE(run.dialogs->errors, QStringList{"No web browser could open https://lumerama.example.org/"});
        QCOMPARE(readBytes(path("failed.txt")), QByteArray("https://lumerama.example.org/\n"));
        // No handler at all.
        run.dialogs->errors.clear();
        qputenv("PATH", empty.toUtf8());
        QTest::mouseClick(frmAbout->Label4, Qt::LeftButton);
        QTRY_COMPARE(run.dialogs->errors, QStringList{"No mail program could open a mail to help@lumerama.example.org"});
        run.dialogs->errors.clear();
        ViewerRun::click(frmMain->mnuOnline);
        QTRY_COMPARE(run.dialogs->errors, QStringList{"No web browser could open https://lumerama.example.org/"});
        qputenv("PATH", oldPath);
        QVERIFY(frmAbout->isVisible());
        frmAbout->close();
    }
};

// The copy of the program started by framesBesideAnExecutableOfAnyName: clicks a node
// and prints the checksum of what it loaded, or the message it showed.
static int clickFrameNode(int node)
{
    ViewerRun run(QStringList(), false);
    frmLayer->show();
    clickNode(node);
    QByteArray out = run.dialogs->errors.isEmpty()
        ? "loaded " + QByteArray::number(qChecksum(preview()))
        : "error: " + run.dialogs->errors.join(" | ").toUtf8();
    fputs(out.constData(), stdout);
    fputc('\n', stdout);
    frmLayer->close();
    return 0;
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--click-frame-node")
        return clickFrameNode(QByteArray(argv[2]).toInt());
    TestFrames test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_frames.moc"
