// The main window TfrmMain: its controls, its handlers and the collection's unit variables.
#pragma once
#include "platform/system/Form.h"

#include <QString>
#include <QStringList>
#include <array>

class QMenuBar;

namespace plat {
class ErrorList;
class TImage;
class TImageList;
class TLabel;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TPopupMenu;
class TSaveDialog;
class TScrollBox;
class TShape;
class TSpeedButton;
class TStatusBar;
class TTimer;
class TToolBar;
class TToolButton;
}

enum class TBorderStyle { bsNone, bsSizeable };

// The main window: preview strip, main view, menus and tool bar.
class TfrmMain : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The area below the menu bar; every control of the layout sits on it.
    QWidget* Client = nullptr;

    // Strip
    plat::TSpeedButton* BtnUp = nullptr;
    plat::TPanel* Panel1 = nullptr;
    plat::TSpeedButton* BtnDown = nullptr;
    plat::TShape* ShapeCur = nullptr;
    plat::TShape* ShapeCur1 = nullptr;

    // Tool bar
    plat::TToolBar* ToolBar1 = nullptr;
    plat::TToolButton* ToolButton2 = nullptr;
    plat::TToolButton* ToolButton1 = nullptr;
    plat::TToolButton* btnAdd = nullptr;
    plat::TToolButton* btnPrint = nullptr;
    plat::TToolButton* btnSettings = nullptr;
    plat::TToolButton* btnSlideShow = nullptr;
    plat::TToolButton* btnLeft = nullptr;
    plat::TToolButton* btnRight = nullptr;
    plat::TToolButton* btnEffect = nullptr;
    plat::TToolButton* btnLayer = nullptr;
    plat::TToolButton* butUndo = nullptr;
    plat::TToolButton* btnFollow = nullptr;
    plat::TToolButton* btnImgView = nullptr;
    plat::TToolButton* btnAbout = nullptr;
    plat::TPanel* pnButtons = nullptr;
    plat::TSpeedButton* btnPlay = nullptr;
    plat::TSpeedButton* btnRec = nullptr;
    plat::TSpeedButton* btnRecDel = nullptr;

    // Main view
    plat::TScrollBox* BordShape = nullptr;
    plat::TImage* Image1 = nullptr;
    plat::TImage* imgLayer = nullptr;

    // Bottom lines
    plat::TLabel* LabelComent = nullptr;
    plat::TStatusBar* StatusBar = nullptr;

    // Hidden helpers
    plat::TImage* bitUndo = nullptr;
    plat::TImage* Image2 = nullptr;
    plat::TImage* Image3 = nullptr;
    plat::TTimer* TimerSlide = nullptr;
    plat::TOpenDialog* OpenDialog1 = nullptr;
    plat::TSaveDialog* SaveDialogBMP = nullptr;
    plat::TSaveDialog* SaveDialogJPG = nullptr;
    plat::TImageList* ImageList1 = nullptr;

    // Main menu
    plat::TMainMenu* MainMenu1 = nullptr;
    plat::TMenuItem* mnuMain = nullptr;
    plat::TMenuItem* mnuNew = nullptr;
    plat::TMenuItem* mnuOpen = nullptr;
    plat::TMenuItem* mnuSaveImg = nullptr;
    plat::TMenuItem* BMP1 = nullptr;
    plat::TMenuItem* JPG1 = nullptr;
    plat::TMenuItem* mnuAdd = nullptr;
    plat::TMenuItem* mnuPrint = nullptr;
    plat::TMenuItem* Exit1 = nullptr;
    plat::TMenuItem* mnuEdit = nullptr;
    plat::TMenuItem* mnuUndo = nullptr;
    plat::TMenuItem* mnuCopy = nullptr;
    plat::TMenuItem* mnuImage = nullptr;
    plat::TMenuItem* mnuZoomIn = nullptr;
    plat::TMenuItem* mnuZoomOut = nullptr;
    plat::TMenuItem* mnuOriginalSize = nullptr;
    plat::TMenuItem* mnuRotateLeft = nullptr;
    plat::TMenuItem* mnuRotateRight = nullptr;
    plat::TMenuItem* mnuEffects = nullptr;
    plat::TMenuItem* mnuExt = nullptr;
    plat::TMenuItem* mnuImgView = nullptr;
    plat::TMenuItem* AsIs1 = nullptr;
    plat::TMenuItem* Proportional2 = nullptr;
    plat::TMenuItem* Stretch1 = nullptr;
    plat::TMenuItem* mnuFullScreen1 = nullptr;
    plat::TMenuItem* Options1 = nullptr;
    plat::TMenuItem* mnuFollows = nullptr;
    plat::TMenuItem* mnuSlideShow = nullptr;
    plat::TMenuItem* mnuLayer = nullptr;
    plat::TMenuItem* mnuComment = nullptr;
    plat::TMenuItem* mnuPlay = nullptr;
    plat::TMenuItem* mnuRec = nullptr;
    plat::TMenuItem* mnurecdel = nullptr;
    plat::TMenuItem* mnuComments = nullptr;
    plat::TMenuItem* mnuSettings = nullptr;
    plat::TMenuItem* mnuHelp = nullptr;
    plat::TMenuItem* mnuHelp1 = nullptr;
    plat::TMenuItem* mnuOnline = nullptr;
    plat::TMenuItem* mnuAbout = nullptr;

    // Drop-down of btnImgView
    plat::TPopupMenu* ImgStyle = nullptr;
    plat::TMenuItem* mnuAsIs = nullptr;
    plat::TMenuItem* Proportional1 = nullptr;
    plat::TMenuItem* Stretch3 = nullptr;
    plat::TMenuItem* mnuFullScreen2 = nullptr;

    // Right-click menu of the view
    plat::TPopupMenu* PopupMenu1 = nullptr;
    plat::TMenuItem* mnuUndo1 = nullptr;
    plat::TMenuItem* mnuZoomIn1 = nullptr;
    plat::TMenuItem* mnuZoomOut1 = nullptr;
    plat::TMenuItem* mnuOriginalSize1 = nullptr;
    plat::TMenuItem* RotateLeft2 = nullptr;
    plat::TMenuItem* RotateRight1 = nullptr;
    plat::TMenuItem* mnuEffects1 = nullptr;
    plat::TMenuItem* mnuLayer1 = nullptr;
    plat::TMenuItem* mnuImgView1 = nullptr;
    plat::TMenuItem* AsIs2 = nullptr;
    plat::TMenuItem* Proportional3 = nullptr;
    plat::TMenuItem* Stretch2 = nullptr;
    plat::TMenuItem* mnuFullScreen3 = nullptr;
    plat::TMenuItem* AddDeleteimage1 = nullptr;

    // The slot table: places 1 to 10 (place 0 unused).
    std::array<plat::TImage*, 11> Img{};

    // Slot k takes its own entry (TopIndex + k): its hint, then its picture read from the
    // file. A picture that cannot be loaded leaves the slot empty; its error, naming the
    // file, goes to failures.
    void enterSlot(int k, plat::ErrorList& failures);
    // The selected slot while it holds a picture of an entry; otherwise nothing, and the
    // commands on the selected picture do nothing.
    plat::TImage* selectedPictureSlot() const;

    // The mouse-cursor number of the window; holds the selected slot.
    qint16 Cursor() const { return m_cursor; }
    void setCursor(qint16 cursor) { m_cursor = cursor; }

    // Outer size: the client area plus fixed allowances for borders, caption and menu bar.
    int outerWidth() const;
    int outerHeight() const;
    void setOuterSize(int width, int height);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);

    // Start-up and layout
    void FormCreate() override;
    void FormResize();

    // Collection
    void mnuOpenClick();
    // Handles a drop of files; true when a collection was opened.
    bool WMDropFiles(const QStringList& files);

    // Launchers
    void mnuSettingsClick();
    void mnuAboutClick();
    void Exit1Click();
    void mnuHelp1Click();
    void mnuOnlineClick();
    void mnuCommentsClick();

    // Main view
    void AsIs1Click();
    void mnuAsIsClick();
    void AsIs2Click();
    void Proportional2Click();
    void Proportional1Click();
    void Proportional3Click();
    void Stretch1Click();
    void Stretch3Click();
    void Stretch2Click();
    void mnuFullScreen1Click();
    void mnuFullScreen2Click();
    void mnuFullScreen3Click();
    void mnuZoomInClick();
    void mnuZoomIn1Click();
    void mnuZoomOutClick();
    void mnuZoomOut1Click();
    void mnuOriginalSizeClick();
    void mnuOriginalSize1Click();
    void mnuFollowsClick();
    void btnFollowClick();
    void Image1MouseDown(Qt::MouseButton button, int x, int y);
    void Image1MouseMove(int x, int y);
    void Image1MouseUp(Qt::MouseButton button, int x, int y);
    void imgLayerMouseDown(Qt::MouseButton button, int x, int y);
    void imgLayerMouseMove(int x, int y);
    void imgLayerMouseUp(Qt::MouseButton button, int x, int y);

    // Strip navigation
    void BtnDownClick();
    void BtnUpClick();
    void ImageClick(plat::TImage* sender);
    // key: the virtual-key code; shift: the modifier state.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void FormMouseWheelDown();
    void FormMouseWheelUp();

    // Collection editor commands
    void bindEditorCommands();
    void mnuNewClick();
    void mnuAddClick();
    void AddDeleteimage1Click();

    // Picture commands: effects, frame, rotation, undo, copy, external program
    void bindPictureCommands();
    void mnuEffectsClick();
    void mnuEffects1Click();
    void mnuLayerClick();
    void mnuLayer1Click();
    void mnuRotateLeftClick();
    void RotateLeft2Click();
    void mnuRotateRightClick();
    void RotateRight1Click();
    // Turns the selected picture and rewrites its file; true when the file was read back.
    bool RotateSelected(double Angle);
    void mnuUndoClick();
    void mnuUndo1Click();
    void mnuCopyClick();
    void mnuExtClick();

    // Printing and saving copies
    void bindPrintSaveCommands();
    void mnuPrintClick();
    void BMP1Click();
    void JPG1Click();
    // Lays the frame overlay over the main view's picture in frmPrintImage and captures
    // the result as FormImage.
    void ComposeFramed();
    // Save as through the given dialog, as BMP or as JPEG.
    void SaveSelectedAs(plat::TSaveDialog* dialog, bool asJpeg);

    // Slide show and audio comments
    void bindSlideShowCommands();
    void mnuSlideShowClick();
    void btnSlideShowClick();
    void TimerSlideTimer();
    void btnRecClick();
    void btnPlayClick();
    void btnRecDelClick();
    void mnuRecClick();
    void mnuPlayClick();
    void mnurecdelClick();
    // Enables or disables the commands that a running show takes away.
    void setShowCommands(bool enabled);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

private:
    void createLayout();
    void createMenus();
    void createToolBar();
    void alignClient();
    plat::TImage* createSlot(int k);
    void selectSlot(int k);
    void showAudioState(int entry);
    void showNoEntry(bool keepTitle);
    void showFirstEntry();
    void setCollectionCommands(bool enabled);
    void placeFullScreenBox();
    void fitToViewBox(bool proportional);
    void setCommentWindowText(const QString& text);
    void moveFrames(int delta);
    void setSelection(int k);
    void setSlotEntry(int k, int entry);
    void scrollSlot(int k, int neighbour);
    void loadSlotPicture(int k, int entry);
    void showEntryNumber(int entry);
    void playAudioComment(int entry);
    void showSlotPicture(int k);
    void setZoomSteps();
    void showSelectedEntry();
    void showSelectedSlot();

    int FOldSlotCount = 0;
    bool m_created = false;
    qint16 m_cursor = 0;
    TBorderStyle m_borderStyle = TBorderStyle::bsSizeable;
    QRect m_normalGeometry;
    int m_wheelDelta = 0;
    QMenuBar* m_menuBar = nullptr;
};

extern TfrmMain* frmMain;

// Collection model
extern QString CollectionFile;
extern QStringList FileList;    // from 1; each element ends in its "^"
extern QStringList CommentList; // from 1; each element ends in its "^"
extern int ImageCount;
extern int TopIndex;
extern int CurrentSlot;
extern int SlotCount;
extern bool OpenDropped;

// Main view
extern bool ViewAsIs;
extern bool ViewStretch;
extern bool ViewProportional;
extern bool FollowCursor;
extern int ZoomStepX;
extern int ZoomStepY;
extern bool Dragging;
extern int LastX;
extern int LastY;

// Undo record: the slot and strip offset of the picture changed by the last
// single-picture effect; bitUndo holds that picture as it was before.
extern int UndoSlot;
extern int UndoTop;

// Audio comments: a recording is in progress.
extern bool Recording;

// Lower-case extension, with its dot, of the picture file last rewritten or saved.
extern QString CurrentExt;

// Message texts
extern QString MsgTitle;
extern QString MsgImage;
extern QString MsgNewCollection;
extern QString MsgAddDelete;
extern QString MsgMinOneImage;
extern QString MsgPressOK;
extern QString MsgRestart;

// Entry e of the collection (1 to ImageCount): its picture path and comment, without
// the field terminators.
QString EntryPath(int entry);
QString EntryComment(int entry);
// The audio comment file of a picture: its path with the last four characters replaced
// by ".wav".
QString AudioCommentFile(const QString& picturePath);

void resetMainWindow();
