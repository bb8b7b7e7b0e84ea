// The main window's unit variables, the entry helpers and their reset for a fresh start-up.
#include "viewer/MainWindow.h"

#include <algorithm>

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
int UndoSlot = 0;
int UndoTop = 0;
bool Recording = false;
QString CurrentExt;
QString MsgTitle;
QString MsgImage;
QString MsgNewCollection;
QString MsgAddDelete;
QString MsgMinOneImage;
QString MsgPressOK;
QString MsgRestart;

QString EntryPath(int entry)
{
    return entry >= 0 && entry < FileList.size() ? FileList[entry].chopped(std::min<qsizetype>(1, FileList[entry].size())) : QString();
}

QString EntryComment(int entry)
{
    return entry >= 0 && entry < CommentList.size() ? CommentList[entry].chopped(std::min<qsizetype>(1, CommentList[entry].size())) : QString();
}

QString AudioCommentFile(const QString& picturePath)
{
    return picturePath.left(std::max<qsizetype>(0, picturePath.size() - 4)) + QStringLiteral(".wav");
}

void resetMainWindow()
{
    CollectionFile.clear();
    FileList.clear();
    CommentList.clear();
    ImageCount = 0;
    TopIndex = 0;
    CurrentSlot = 0;
    SlotCount = 0;
    OpenDropped = false;
    ViewAsIs = false;
    ViewStretch = false;
    ViewProportional = false;
    FollowCursor = false;
    ZoomStepX = 0;
    ZoomStepY = 0;
    Dragging = false;
    LastX = 0;
    LastY = 0;
    UndoSlot = 0;
    UndoTop = 0;
    Recording = false;
    CurrentExt.clear();
    MsgTitle.clear();
    MsgImage.clear();
    MsgNewCollection.clear();
    MsgAddDelete.clear();
    MsgMinOneImage.clear();
    MsgPressOK.clear();
    MsgRestart.clear();
}
