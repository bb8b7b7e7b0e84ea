// The windows as they are drawn and placed: glyphs, the settings dialog's close,
// group boxes, the status bar, the editor's bottom row and the effects dialog's scroll box.
#include "../viewer/ViewerFixture.h"

#include "effects/EffectsDialog.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ColorBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Shape.h"
#include "platform/controls/Image.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/TrackBar.h"
#include "platform/system/WaveRecorder.h"
#include "viewer/CollectionEditor.h"
#include "viewer/FrameDialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace {

// A recorder that records nothing: the glyph switching is what is looked at here.
class SilentRecorder : public plat::WaveRecorder {
public:
    void start() override {}
    void stop() override {}
    bool save(const QString&) override { return true; }
    void close() override {}
    bool isRecording() const override { return false; }
};

QImage argb(const QIcon& icon, int size) { return icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32); }

// The direction a round arrow turns. Its arc stands on one side of the glyph and its head
// sits at the top on the other side, where the arc ends; so along the top the arrow runs
// from the arc's side towards the head's. A head left of the arc runs leftwards along the
// top: counter-clockwise.
bool turnsCounterClockwise(const QImage& glyph)
{
    const auto meanX = [&](int fromRow, int toRow) {
        double sum = 0;
        int count = 0;
        for (int y = fromRow; y < toRow; ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (qAlpha(glyph.pixel(x, y)) > 128) {
                    sum += x;
                    ++count;
                }
        return count ? sum / count : -1.0;
    };
    const int h = glyph.height();
    const double head = meanX(0, h * 5 / 16), arc = meanX(h * 6 / 16, h * 10 / 16);
    return arc > head;
}

// The opaque rows of a glyph, top to bottom.
QList<QList<QRgb>> opaqueRows(const QImage& glyph)
{
    QList<QList<QRgb>> rows;
    for (int y = 0; y < glyph.height(); ++y) {
        QList<QRgb> row;
        for (int x = 0; x < glyph.width(); ++x)
            if (qAlpha(glyph.pixel(x, y)) == 255)
                row << glyph.pixel(x, y);
        if (!row.isEmpty())
            rows << row;
    }
    return rows;
}

bool reddish(QRgb c) { return qRed(c) >= 180 && qGreen(c) <= 80 && qBlue(c) <= 80; }
bool yellowish(QRgb c) { return qRed(c) >= 200 && qGreen(c) >= 180 && qBlue(c) <= 100; }

// The pixels a group box draws itself (its frame and caption), children left out.
QImage ownDrawing(QWidget* box)
{
    QImage image(box->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    box->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// What is wrong with the children of every group box of every window: a child that
// leaves its box, or one that covers a pixel of the box's frame or caption.
QStringList groupBoxFaults()
{
    QStringList faults;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window never shown gets its pending resize, and so its layout, first.
        window->grab();
        for (QGroupBox* box : window->findChildren<QGroupBox*>()) {
            box->ensurePolished();
            const QImage drawn = ownDrawing(box);
            for (QObject* o : box->children()) {
                auto* child = qobject_cast<QWidget*>(o);
                if (!child || child->isWindow() || !child->isVisibleTo(box))
                    continue;
                const QString name = window->objectName() + QLatin1Char('.') + box->objectName()
                    + QLatin1Char('.') + child->objectName();
                const QRect r = child->geometry();
                if (!drawn.rect().contains(r)) {
                    faults << name + QStringLiteral(" leaves its box (%1,%2 %3x%4 in %5x%6)")
                                         .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                                         .arg(drawn.width()).arg(drawn.height());
                    continue;
                }
                int covered = 0;
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        if (qAlpha(drawn.pixel(x, y)) != 0)
                            ++covered;
                if (covered)
                    faults << name + QStringLiteral(" covers %1 pixels of the frame or caption").arg(covered);
            }
        }
    }
    return faults;
}

// A settings file that names the German language file.
QString germanSettings(const QString& folder)
{
    const QString ini = folder + QStringLiteral("/german.ini");
    writeBytes(ini, "[Settings]\r\nLanguage=" + plat::encodeName(QStringLiteral(FIXTURES_DIR "/../../demo/Deutsch.gln"))
                        + "\r\n");
    return ini;
}

} // namespace

class TestWindows : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    QString collection(int count)
    {
        return writeCollection(path(QStringLiteral("c.glr")), writeNumberedPictures(dir.path(), "p", count, ".bmp", 40, 30));
    }

private slots:
    void init() { plat::setWaveRecorder(std::make_unique<SilentRecorder>()); }
    void cleanup() { plat::setWaveRecorder(nullptr); }

    // Rotate Left turns counter-clockwise and Rotate Right clockwise, wherever they show.
    void rotateGlyphsTurnTheirWay()
    {
        ViewerRun run;
        const struct {
            const char* where;
            QIcon icon;
            bool counterClockwise;
        } cases[] = {
            {"mnuRotateLeft", frmMain->mnuRotateLeft->action()->icon(), true},
            {"RotateLeft2", frmMain->RotateLeft2->action()->icon(), true},
            {"btnLeft", frmMain->btnLeft->icon(), true},
            {"mnuRotateRight", frmMain->mnuRotateRight->action()->icon(), false},
            {"RotateRight1", frmMain->RotateRight1->action()->icon(), false},
            {"btnRight", frmMain->btnRight->icon(), false},
        };
        for (const auto& c : cases) {
            QVERIFY2(!c.icon.isNull(), c.where);
            QVERIFY2(turnsCounterClockwise(argb(c.icon, 32)) == c.counterClockwise, c.where);
        }
    }

    // The stop glyph is a square shaded from red at the top to yellow at the bottom.
    void stopGlyphIsShadedRedToYellow()
    {
        ViewerRun run;
        const QImage stop = QPixmap::fromImage(plat::transparentImage(frmMain->Image3->picture().bitmap()))
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(stop.size(), QSize(16, 16));
        const QList<QList<QRgb>> rows = opaqueRows(stop);
        QVERIFY(rows.size() >= 8);
        // A square: every opaque row is as wide as the square is high.
        for (const QList<QRgb>& row : rows)
            QCOMPARE(row.size(), rows.size());
        for (QRgb c : rows.first())
            QVERIFY2(reddish(c), qPrintable(QColor(c).name()));
        for (QRgb c : rows.last())
            QVERIFY2(yellowish(c), qPrintable(QColor(c).name()));
        // Green rises from row to row: a shading, not two bands.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(qGreen(rows[i].first()) > qGreen(rows[i - 1].first()));
    }

    // Starting and stopping a recording puts the stop and the record glyph on the button
    // with their transparent corners.
    void recordButtonGlyphsStayTransparent()
    {
        ViewerRun run;
        run.open(collection(2));
        plat::TSpeedButton* rec = frmMain->btnRec;
        const auto check = [&](const char* when, bool stopGlyph) {
            const QImage glyph = argb(rec->icon(), 16);
            for (QPoint corner : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 15), QPoint(15, 15)})
                QVERIFY2(qAlpha(glyph.pixel(corner)) == 0, when);
            const QRgb middle = glyph.pixel(8, 8);
            QVERIFY2(qAlpha(middle) == 255, when);
            QVERIFY2(stopGlyph ? qGreen(middle) > 80 : reddish(middle), when);
        };
        check("at start", false);
        rec->click();
        QVERIFY(Recording);
        check("after a start", true);
        rec->click();
        QVERIFY(!Recording);
        check("after a stop", false);
        rec->click();
        check("after the second start", true);
        rec->click();
    }

    // The settings dialog closed from its title bar applies the choices as OK does; when
    // they cannot be applied it stays open with the error shown.
    void closingTheSettingsDialogAppliesLikeOK()
    {
        ViewerRun run;
        QVERIFY(frmMain->pnButtons->isVisible());
        QTimer::singleShot(0, frmSettings, [] {
            frmSettings->chkAudio->setChecked(false);
            frmSettings->ColorBoxMain->setSelected(plat::clNavy);
            frmSettings->Edit1->setText(QStringLiteral("150"));
            frmSettings->close(); // the window manager's close button
        });
        QCOMPARE(frmSettings->ShowModal(), int(plat::mrOk));
        QVERIFY(!frmSettings->isVisible());
        QVERIFY(!frmMain->pnButtons->isVisible());
        QCOMPARE(frmMain->BordShape->Color(), plat::clNavy);
        QCOMPARE(PrintScalePercent, 150);

        bool stillOpen = false;
        QTimer::singleShot(0, frmSettings, [&] {
            frmSettings->Edit1->setText(QStringLiteral("99999999999"));
            frmSettings->close();
            stillOpen = frmSettings->isVisible();
            frmSettings->Edit1->setText(QStringLiteral("80"));
            frmSettings->close();
        });
        frmSettings->ShowModal();
        QVERIFY(stillOpen);
        QCOMPARE(run.dialogs->errors, QStringList({"'99999999999' is not a valid integer value"}));
        QCOMPARE(PrintScalePercent, 80);
        QVERIFY(!frmSettings->isVisible());
    }

    // Every child of every group box lies inside its frame and clear of its caption, in
    // English and in German; the status bar ends at the main window's client bottom and
    // the editor's bottom row lies whole in its window, at every size.
    void groupBoxesAndBottomEdgesAsLaidOut()
    {
        {
            ViewerRun run;
            QStringList faults = groupBoxFaults();
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
            QVERIFY(!frmSettings->findChildren<QGroupBox*>().isEmpty());
            QVERIFY(!frmNewCollection->findChildren<QGroupBox*>().isEmpty());
            for (int height : {581, 400, 900}) {
                ViewerRun::setOuterHeight(height);
                const QRect bar(frmMain->StatusBar->mapTo(frmMain, QPoint(0, 0)), frmMain->StatusBar->size());
                QCOMPARE(bar.bottom(), frmMain->height() - 1);
                QCOMPARE(bar.width(), frmMain->width());
                QVERIFY(bar.height() == 17);
            }
            frmNewCollection->show();
            QCoreApplication::processEvents();
            for (QSize size : {QSize(697, 508), QSize(592, 373), QSize(900, 700)}) {
                frmNewCollection->resize(size);
                QCoreApplication::processEvents();
                for (QWidget* w : std::initializer_list<QWidget*>{frmNewCollection->GroupBox1, frmNewCollection->BtnPanel})
                    QVERIFY2(frmNewCollection->rect().contains(w->geometry()),
                             qPrintable(w->objectName() + QStringLiteral(" at height %1").arg(size.height())));
                const QStringList resized = groupBoxFaults();
                QVERIFY2(resized.isEmpty(), qPrintable(resized.join(QLatin1Char('\n'))));
            }
            frmNewCollection->hide();
        }
        Project1::resetUnits();
        setSettingsFileName(germanSettings(dir.path()));
        plat::setDialogs(std::make_unique<plat::ScriptedDialogs>());
        Project1::startUp({});
        QVERIFY(frmSettings->GroupBox1->title() != QStringLiteral("Comments"));
        const QStringList faults = groupBoxFaults();
        Project1::shutDown();
        setSettingsFileName(QString());
        plat::setDialogs(nullptr);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A bar of the effects dialog's scroll box that gets the focus is scrolled into view,
    // and scrolling back follows the focus up again.
    void focusedTrackBarScrollsIntoView()
    {
        ViewerRun run;
        frmEffects->show();
        frmEffects->activateWindow();
        frmEffects->ListEffects->setItemIndex(2);
        frmEffects->ListEffectsClick();
        QCoreApplication::processEvents();
        plat::TScrollBox* box = frmEffects->ScrollBox1;
        QVERIFY(box->isVisible());
        QCOMPARE(box->VertScrollBar().Position(), 0);
        const auto inView = [box](QWidget* w) {
            const QRect r(w->mapTo(box, QPoint(0, 0)), w->size());
            return QRect(QPoint(0, 0), box->clientSize()).contains(r);
        };
        for (QWidget* bar : std::initializer_list<QWidget*>{frmEffects->BlurBar, frmEffects->TraceBar,
                                                          frmEffects->AntiBar, frmEffects->MosaicBar}) {
            bar->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QVERIFY2(bar->hasFocus(), qPrintable(bar->objectName()));
            QVERIFY2(inView(bar), qPrintable(bar->objectName()));
        }
        frmEffects->TraceBar->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(box->VertScrollBar().Position(), box->VertScrollBar().Range());
        // Back up to the first control: the least move brings its top to the view's top.
        frmEffects->chkEmboss->setFocus(Qt::BacktabFocusReason);
        QCoreApplication::processEvents();
        QCOMPARE(box->VertScrollBar().Position(), frmEffects->chkEmboss->y());
        frmEffects->hide();
    }
};

QTEST_MAIN(TestWindows)
#include "test_windows.moc"
