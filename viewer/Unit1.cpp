#include "viewer/Unit1.h"

#include "platform/controls/Label.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/SpeedButton.h"

TfrmMain* frmMain = nullptr;

QString CollectionFile;
QStringList FileList;
QStringList CommentList;
int ImageCount = 0;
int TopIndex = 0;
int CurrentSlot = 0;
int SlotCount = 0;
bool OpenDropped = false;
bool ViewAsIs = false;
bool ViewStretch = false;
bool ViewProportional = false;
bool FollowCursor = false;
int ZoomStepX = 0;
int ZoomStepY = 0;
bool Dragging = false;
int LastX = 0;
int LastY = 0;
QString MsgTitle;
QString MsgImage;
QString MsgNewCollection;
QString MsgAddDelete;
QString MsgMinOneImage;
QString MsgPressOK;
QString MsgRestart;

TfrmMain::TfrmMain(QWidget* parent) : plat::TForm(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    Client = new QWidget(this);
    Panel1 = new plat::TPanel(Client, QStringLiteral("Panel1"));
    Panel1->setGeometry(2, 32, 161, 451);
    Panel1->setColor(plat::clWhite);
    pnButtons = new plat::TPanel(Client, QStringLiteral("pnButtons"));
    BordShape = new plat::TScrollBox(Client, QStringLiteral("BordShape"));
    BordShape->setColor(plat::clWhite);
    LabelComent = new plat::TLabel(Client, QStringLiteral("LabelComent"));
    BtnUp = new plat::TSpeedButton(Client, QStringLiteral("BtnUp"));
    BtnDown = new plat::TSpeedButton(Client, QStringLiteral("BtnDown"));
    btnPlay = new plat::TSpeedButton(pnButtons, QStringLiteral("btnPlay"));
    btnRec = new plat::TSpeedButton(pnButtons, QStringLiteral("btnRec"));
    btnRecDel = new plat::TSpeedButton(pnButtons, QStringLiteral("btnRecDel"));
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate() {}
void TfrmMain::resizeEvent(QResizeEvent*) {}
void TfrmMain::keyPressEvent(QKeyEvent*) {}
void TfrmMain::wheelEvent(QWheelEvent*) {}
void TfrmMain::dragEnterEvent(QDragEnterEvent*) {}
void TfrmMain::dropEvent(QDropEvent*) {}
bool TfrmMain::event(QEvent* e) { return plat::TForm::event(e); }

void resetUnit1()
{
    CollectionFile.clear();
    FileList.clear();
    CommentList.clear();
    ImageCount = 0;
    TopIndex = 0;
    CurrentSlot = 0;
    SlotCount = 0;
    OpenDropped = false;
    ViewAsIs = ViewStretch = ViewProportional = false;
    FollowCursor = false;
    ZoomStepX = ZoomStepY = 0;
    Dragging = false;
    LastX = LastY = 0;
    MsgTitle.clear();
    MsgImage.clear();
    MsgNewCollection.clear();
    MsgAddDelete.clear();
    MsgMinOneImage.clear();
    MsgPressOK.clear();
    MsgRestart.clear();
}
