// The main view: view modes, zoom, full screen, the follow command and drag scrolling.
#include "viewer/MainWindow.h"

#include "platform/controls/CheckBox.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/ToolBar.h"
#include "platform/system/Application.h"

#include <QApplication>
#include <QScreen>

// Main view

void TfrmMain::AsIs1Click()
{
    BordShape->HorzScrollBar().setVisible(true);
    BordShape->VertScrollBar().setVisible(true);
    Image1->setAutoSize(true);
    Image1->setStretch(false);
    imgLayer->setSize(Image1->width(), Image1->height());
    ViewAsIs = true;
    ViewProportional = false;
    ViewStretch = false;
}

void TfrmMain::mnuAsIsClick() { AsIs1Click(); }
void TfrmMain::AsIs2Click() { AsIs1Click(); }

// Stretch and Proportional: the picture fills the view box less 2 pixels, without bars.
void TfrmMain::fitToViewBox(bool proportional)
{
    ViewAsIs = false;
    if (proportional)
        Image1->setCenter(true);
    Image1->setAutoSize(false);
    Image1->setWidth(BordShape->width() - 2);
    Image1->setHeight(BordShape->height() - 2);
    BordShape->HorzScrollBar().setVisible(false);
    BordShape->VertScrollBar().setVisible(false);
    Image1->setStretch(true);
    Image1->setProportional(proportional);
    imgLayer->setSize(Image1->width(), Image1->height());
    ViewAsIs = false;
    ViewStretch = !proportional;
    ViewProportional = proportional;
}

void TfrmMain::Stretch1Click() { fitToViewBox(false); }

void TfrmMain::Stretch3Click() { Stretch1Click(); }
void TfrmMain::Stretch2Click() { Stretch1Click(); }

void TfrmMain::Proportional2Click() { fitToViewBox(true); }

void TfrmMain::Proportional1Click() { Proportional2Click(); }
void TfrmMain::Proportional3Click() { Proportional2Click(); }

void TfrmMain::mnuZoomInClick()
{
    if (!ViewAsIs)
        AsIs1Click();
    Image1->setCenter(false);
    Image1->setStretch(true);
    Image1->setAutoSize(false);
    Image1->setWidth(Image1->width() + ZoomStepX);
    Image1->setHeight(Image1->height() + ZoomStepY);
    imgLayer->setSize(Image1->width(), Image1->height());
}

void TfrmMain::mnuZoomIn1Click() { mnuZoomInClick(); }

void TfrmMain::mnuZoomOutClick()
{
    if (!ViewAsIs)
        AsIs1Click();
    if (Image1->height() < 20)
        return;
    Image1->setCenter(false);
    Image1->setStretch(true);
    Image1->setAutoSize(false);
    // A width at or below zero shows nothing; the control keeps a size of at least 0.
    Image1->setWidth(Image1->width() - ZoomStepX);
    Image1->setHeight(Image1->height() - ZoomStepY);
    imgLayer->setSize(Image1->width(), Image1->height());
}

void TfrmMain::mnuZoomOut1Click() { mnuZoomOutClick(); }

void TfrmMain::mnuOriginalSizeClick() { AsIs1Click(); }
void TfrmMain::mnuOriginalSize1Click() { mnuOriginalSizeClick(); }

void TfrmMain::placeFullScreenBox()
{
    BordShape->move(0, 0);
    BordShape->resize(outerWidth(), outerHeight() - LabelComent->height() - StatusBar->height() - 20);
}

void TfrmMain::mnuFullScreen1Click()
{
    if (BorderStyle() != TBorderStyle::bsNone) {
        // Enter full screen
        ToolBar1->hide();
        // The window takes the screen at once, so the layout pass runs before the box is
        // placed, whenever the window manager confirms it.
        m_normalGeometry = geometry();
        if (screen())
            setGeometry(screen()->geometry());
        setWindowState(windowState() | Qt::WindowMaximized);
        setBorderStyle(TBorderStyle::bsNone);
        placeFullScreenBox();
    } else {
        // Leave it
        ToolBar1->show();
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        setBorderStyle(TBorderStyle::bsSizeable);
        if (m_normalGeometry.isValid())
            setGeometry(m_normalGeometry);
        BordShape->move(168, 48);
        BordShape->resize(outerWidth() - 176, Panel1->height());
    }
    // Either way the picture fits the new box, and the view follows the selection.
    Proportional2Click();
    imgLayer->setSize(Image1->width(), Image1->height());
    if (!mnuFollows->Checked())
        mnuFollowsClick();
}

void TfrmMain::mnuFullScreen2Click() { mnuFullScreen1Click(); }
void TfrmMain::mnuFullScreen3Click() { mnuFullScreen1Click(); }

void TfrmMain::mnuFollowsClick()
{
    FollowCursor = !FollowCursor;
    mnuFollows->setChecked(FollowCursor);
    btnFollow->setDown(FollowCursor);
}

void TfrmMain::btnFollowClick()
{
    if (mnuFollows->Checked())
        btnFollow->setDown(true);
}

namespace {

// The application-wide pointer while a drag runs.
void setDragPointer(bool on)
{
    if (on) {
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::SizeAllCursor);
    } else if (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
    }
}

} // namespace

void TfrmMain::Image1MouseDown(Qt::MouseButton button, int, int)
{
    if (button != Qt::LeftButton)
        return;
    Dragging = true;
    setDragPointer(true);
}

void TfrmMain::Image1MouseUp(Qt::MouseButton button, int, int)
{
    if (button != Qt::LeftButton)
        return;
    Dragging = false;
    setDragPointer(false);
}

void TfrmMain::Image1MouseMove(int x, int y)
{
    if (!Dragging)
        return;
    plat::TControlScrollBar& horz = BordShape->HorzScrollBar();
    plat::TControlScrollBar& vert = BordShape->VertScrollBar();
    if (x > LastX && x <= Image1->width())
        horz.setPosition(horz.Position() - 2);
    else
        horz.setPosition(horz.Position() + 2);
    if (y > LastY && y <= Image1->height())
        vert.setPosition(vert.Position() - 2);
    else
        vert.setPosition(vert.Position() + 2);
    LastX = x;
    LastY = y;
}

void TfrmMain::imgLayerMouseDown(Qt::MouseButton button, int x, int y) { Image1MouseDown(button, x, y); }
void TfrmMain::imgLayerMouseMove(int x, int y) { Image1MouseMove(x, y); }
void TfrmMain::imgLayerMouseUp(Qt::MouseButton button, int x, int y) { Image1MouseUp(button, x, y); }
