/*
 * Runs the main window: a strip of thumbnails on the left, a large view beside it, and the menus,
 * keys and mouse actions that work on them. mnuOpenClick reads a collection into FileList and
 * CommentList and fills the strip. BtnDownClick, BtnUpClick and ImageClick then move the
 * selection, which is entry TopIndex + CurrentSlot. The constructor builds the widgets and
 * FormCreate makes the first slots; until then FormResize does nothing. The state sits in global
 * variables, which resetUnit1 puts back.
 */
#include "viewer/Unit1.h"

#include "effects/Effects.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/FileDialogs.h"
#include "platform/controls/Hint.h"
#include "platform/controls/Image.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/Label.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Panel.h"
#include "platform/controls/ScrollBox.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/Timer.h"
#include "platform/controls/ToolBar.h"
#include "platform/controls/ValueListEditor.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "platform/system/HelpViewer.h"
#include "platform/system/Shell.h"
#include "platform/system/SoundPlayer.h"
#include "settings/Options.h"
#include "viewer/About.h"
#include "viewer/Comments.h"
#include "viewer/Layer.h"
#include "viewer/NewCollection.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusTipEvent>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>

// The glyphs live in the units' library; a static library must register them itself.
static void initResources() { Q_INIT_RESOURCE(resources); }

TfrmMain* frmMain = nullptr;

QString CollectionFile;
// FileList and CommentList run in parallel and are indexed by entry number from 1; element 0 is an
// empty filler. Each field keeps its closing "^", so read them through EntryPath and EntryComment,
// which cut it off.
QStringList FileList;
QStringList CommentList;
// Number of the last entry whose picture file was found. The lists can be one element longer, when
// the last line read names a file that does not exist.
int ImageCount = 0;
// Count of entries scrolled away above slot 1, so slot k stands for entry TopIndex + k: with
// TopIndex 3, slot 2 is entry 5.
int TopIndex = 0;
// The selected slot, counted from 1; 0 until FormCreate selects slot 1. With follow mode off, the
// large view may show a different entry from the selected one.
int CurrentSlot = 0;
int SlotCount = 0;
// Set by WMDropFiles to tell mnuOpenClick that CollectionFile is already chosen. It works once:
// mnuOpenClick clears it.
bool OpenDropped = false;
// At most one of the three view flags is true. AsIs1Click and fitToViewBox write all three
// together, and showSelectedEntry reads them to apply the same mode to the next picture.
bool ViewAsIs = false;
bool ViewStretch = false;
bool ViewProportional = false;
bool FollowCursor = false;
// Pixels added or taken by one zoom step, a tenth of the view's size when setZoomSteps last ran.
// The step does not change while zooming, so zooming in and then out returns to the same size.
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

namespace {

const QString OnlineAddress = QStringLiteral("https://lumerama.example.org/");

// Outer size = client area + these allowances: borders 4 on each side, caption 19 and
// menu bar 19 for the sizeable window; only the menu bar without a border.
constexpr int SizeableExtraWidth = 8;
// 46 is 4 + 4 for the borders, 19 for the caption and 19 for the menu bar. The menu bar counts as
// 19 here even if its real height differs; setOuterSize and alignClient handle the real height
// separately.
constexpr int SizeableExtraHeight = 46;
constexpr int BorderlessExtraWidth = 0;
constexpr int BorderlessExtraHeight = 19;

constexpr int SlotLeft = 8;
constexpr int SlotSize = 145;
// Slot size 145 plus a gap of 8. A selection step moves the frames by this distance.
constexpr int SlotPitch = 153;
// Upper limit for SlotCount. Slots are numbered from 1, so Img must have an element with index 10.
constexpr int SlotTable = 10;

// slotTop(1) is 8, slotTop(2) is 161 and slotTop(3) is 314.
int slotTop(int k) { return 8 + SlotPitch * (k - 1); }

QPixmap glyph(const char* name)
{
    return QPixmap(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(name)));
}

// Images of the menu items and tool buttons, by index.
enum ImageIndex {
    // The order must match ImageNames, since the constructor adds the glyphs in that order and
    // menu items refer to them by index: imAdd is 2 and ImageNames[2] is "add". A name inserted in
    // just one of the two lists shifts every image after it.
    imNew, imOpen, imAdd, imPrint, imSettings, imSlideShow, imRotateLeft, imRotateRight,
    imEffects, imFrame, imUndo, imFollow, imView, imHelp, imZoomOut, imZoomIn, imExit, imCopy
};
const char* const ImageNames[] = {"new", "open", "add", "print", "settings", "slideshow",
                                  "rotateleft", "rotateright", "effects", "frame", "undo",
                                  "follow", "view", "help", "zoomout", "zoomin", "exit", "copy"};

QKeyCombination key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return QKeyCombination(mods, k);
}
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

} // namespace

// Drops the closing "^" that readLine guarantees: "a.jpg^" gives "a.jpg". A number outside the
// list gives an empty string, so callers may ask for an entry past the end. The limit on the cut
// keeps the empty filler at index 0 valid.
QString EntryPath(int entry)
{
    return entry >= 0 && entry < FileList.size() ? FileList[entry].chopped(std::min<qsizetype>(1, FileList[entry].size())) : QString();
}

// Works like EntryPath: "Sea^" gives "Sea", a lone "^" gives an empty comment, and so does a
// number outside the list.
QString EntryComment(int entry)
{
    return entry >= 0 && entry < CommentList.size() ? CommentList[entry].chopped(std::min<qsizetype>(1, CommentList[entry].size())) : QString();
}

// The recording lies beside the picture under the same base name: "cat.jpg" gives "cat.wav". The
// cut is by length, four characters, and does not search for the dot. An empty path gives just
// ".wav".
QString AudioCommentFile(const QString& picturePath)
{
    return picturePath.left(std::max<qsizetype>(0, picturePath.size() - 4)) + QStringLiteral(".wav");
}

// ---------------------------------------------------------------------------------------
// Layout

TfrmMain::TfrmMain(QWidget* parent) : plat::TForm(parent)
{
    // Has to precede the first call of glyph, which loads its pixmaps from these resources and
    // would get empty ones without the registration.
    initResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Gavrel Lumerama 2007"));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    setFocusPolicy(Qt::StrongFocus);
    setWindowIcon(QIcon(glyph("lumerama")));

    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    ImageList1 = new plat::TImageList(this, QStringLiteral("ImageList1"), 32, 32);
    for (const char* name : ImageNames)
        ImageList1->add(glyph(name));

    // The order matters. createMenus attaches the right-click menu to controls made by
    // createLayout, and createToolBar takes its menu items and the View drop-down from
    // createMenus.
    createLayout();
    createMenus();
    createToolBar();

    // The limits are meant as an outer size of 600 by 400. The widget's own size leaves out
    // borders and caption but contains the real menu bar, so the nominal allowances come off and
    // the bar's true height is added.
    setMinimumSize(600 - SizeableExtraWidth,
                   400 - SizeableExtraHeight + m_menuBar->sizeHint().height());
    move(203, 111);
    // Gives a client area of 730 by 535, because setOuterSize takes the same allowances off again:
    // outer 738 by 581.
    setOuterSize(730 + SizeableExtraWidth, 535 + SizeableExtraHeight);
}

TfrmMain::~TfrmMain()
{
    // A drag still running leaves the application-wide pointer to the default.
    if (Dragging && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Builds the controls at their starting positions. FormResize later resizes Panel1, BordShape and
// Image1 and moves BtnDown, while alignClient places the status bar and the comment label.
void TfrmMain::createLayout()
{
    BtnUp = new plat::TSpeedButton(Client, QStringLiteral("BtnUp"));
    BtnUp->setGeometry(2, 9, 161, 16);
    BtnUp->setGlyph(glyph("up"));
    plat::setHint(BtnUp, QStringLiteral("Key Up or Backspace"));
    BtnUp->setEnabled(false);
    connect(BtnUp, &QToolButton::clicked, this, plat::guarded([this] { BtnUpClick(); }));

    Panel1 = new plat::TPanel(Client, QStringLiteral("Panel1"));
    Panel1->setGeometry(2, 32, 161, 451);
    Panel1->setColor(plat::clWhite);

    ShapeCur = new plat::TShape(Panel1, QStringLiteral("ShapeCur"));
    // The two selection frames surround a slot with margins of 2 and 1 pixels: the slot is at 8
    // and 145 wide, so this one starts at 6 and is 149 wide, and ShapeCur1 starts at 7 and is 147
    // wide. selectSlot and ImageClick keep these offsets.
    ShapeCur->setGeometry(6, 6, 149, 149);
    ShapeCur->setPenColor(plat::clGreen);
    ShapeCur->hide();
    ShapeCur1 = new plat::TShape(Panel1, QStringLiteral("ShapeCur1"));
    ShapeCur1->setGeometry(7, 7, 147, 147);
    ShapeCur1->setPenColor(plat::clMoneyGreen);
    ShapeCur1->hide();

    BtnDown = new plat::TSpeedButton(Client, QStringLiteral("BtnDown"));
    BtnDown->setGeometry(2, 451 + 32, 161, 16);
    BtnDown->setGlyph(glyph("down"));
    plat::setHint(BtnDown, QStringLiteral("Key Down or Space"));
    BtnDown->setEnabled(false);
    connect(BtnDown, &QToolButton::clicked, this, plat::guarded([this] { BtnDownClick(); }));

    // Under the view box once the window is laid out.
    bitUndo = new plat::TImage(Client, QStringLiteral("bitUndo"));
    bitUndo->setGeometry(568, 32, 33, 33);
    bitUndo->hide();
    Image2 = new plat::TImage(Client, QStringLiteral("Image2"));
    Image2->setGeometry(656, 48, 25, 25);
    Image2->picture().setGraphic(nullptr);
    Image3 = new plat::TImage(Client, QStringLiteral("Image3"));
    Image3->setGeometry(656, 80, 25, 25);
    {
        plat::Bitmap rec = plat::Bitmap::fromImage(glyph("record").toImage());
        Image2->picture().assign(&rec);
        plat::Bitmap stop = plat::Bitmap::fromImage(glyph("stop").toImage());
        Image3->picture().assign(&stop);
    }

    BordShape = new plat::TScrollBox(Client, QStringLiteral("BordShape"));
    // Matches what FormResize computes for the starting window: outer width 738 - 176 = 562 and
    // outer height 581 - 130 = 451.
    BordShape->setGeometry(168, 48, 730 - 176 + SizeableExtraWidth, 451);
    BordShape->setColor(plat::clWhite);

    Image1 = new plat::TImage(BordShape->contents(), QStringLiteral("Image1"));
    Image1->move(0, 0);
    Image1->setAutoSize(true);
    Image1->setCenter(true);
    Image1->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { Image1MouseDown(b, x, y); };
    Image1->OnMouseMove = [this](int x, int y) { Image1MouseMove(x, y); };
    Image1->OnMouseUp = [this](Qt::MouseButton b, int x, int y) { Image1MouseUp(b, x, y); };

    // Created after Image1 in the same parent, so it lies above it. When visible it receives the
    // mouse instead of Image1, which is why it has drag handlers of its own.
    imgLayer = new plat::TImage(BordShape->contents(), QStringLiteral("imgLayer"));
    imgLayer->setGeometry(0, 0, 33, 33);
    imgLayer->setStretch(true);
    imgLayer->setTransparent(true);
    imgLayer->hide();
    imgLayer->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { imgLayerMouseDown(b, x, y); };
    imgLayer->OnMouseMove = [this](int x, int y) { imgLayerMouseMove(x, y); };
    imgLayer->OnMouseUp = [this](Qt::MouseButton b, int x, int y) { imgLayerMouseUp(b, x, y); };

    LabelComent = new plat::TLabel(Client, QStringLiteral("LabelComent"));
    LabelComent->setAlignment(Qt::AlignCenter);
    QFont commentFont(QStringLiteral("Verdana"));
    commentFont.setPixelSize(13);
    LabelComent->setFont(commentFont);

    StatusBar = new plat::TStatusBar(Client, QStringLiteral("StatusBar"));
    // Panel 0 takes the hint text from event; showEntryNumber writes the entry number into panel 1
    // and the path into panel 2.
    StatusBar->addPanel(163);
    StatusBar->addPanel(80);
    StatusBar->addPanel(300);

    TimerSlide = new plat::TTimer(this, QStringLiteral("TimerSlide"));
    TimerSlide->setInterval(5000);
    TimerSlide->setEnabled(false);

    OpenDialog1 = new plat::TOpenDialog(this, QStringLiteral("OpenDialog1"));
    OpenDialog1->Filter = QStringLiteral("Gavrel Lumerama Files (*.GLR)|*.glr");
    SaveDialogBMP = new plat::TSaveDialog(this, QStringLiteral("SaveDialogBMP"));
    SaveDialogBMP->DefaultExt = QStringLiteral(".bmp");
    SaveDialogBMP->Filter = QStringLiteral("BMP|*.BMP");
    SaveDialogJPG = new plat::TSaveDialog(this, QStringLiteral("SaveDialogJPG"));
    SaveDialogJPG->DefaultExt = QStringLiteral(".jpg");
    SaveDialogJPG->Filter = QStringLiteral("JPG|*.JPG");
}

// Builds the main menu, the drop-down of the View button and the right-click menu. Several
// commands appear in more than one of them as separate items, so a change of enabled state has to
// reach each copy, as it does for the two Undo items wherever they are switched.
void TfrmMain::createMenus()
{
    using plat::TMenuItem;
    auto sub = [](TMenuItem* parent, const char* name, const QString& caption,
                  const QString& hint = QString()) {
        return new TMenuItem(parent, TMenuItem::Submenu, QLatin1String(name), caption,
                             QKeyCombination(), hint);
    };
    auto item = [](TMenuItem* parent, const char* name, const QString& caption,
                   QKeyCombination shortCut = QKeyCombination(), const QString& hint = QString()) {
        return new TMenuItem(parent, TMenuItem::Command, QLatin1String(name), caption, shortCut,
                             hint);
    };
    auto sep = [](TMenuItem* parent) { new TMenuItem(parent, TMenuItem::Separator, QString()); };
    auto bind = [](TMenuItem* item, std::function<void()> handler) { item->OnClick = std::move(handler); };

    MainMenu1 = new plat::TMainMenu(this, QStringLiteral("MainMenu1"));
    TMenuItem* root = MainMenu1->Items();

    mnuMain = sub(root, "mnuMain", QStringLiteral("&File"));
    mnuNew = item(mnuMain, "mnuNew", QStringLiteral("New Collection..."), key(Qt::Key_N, Ctrl),
                  QStringLiteral("Create New Collection..."));
    mnuOpen = item(mnuMain, "mnuOpen", QStringLiteral("&Open Collection..."), key(Qt::Key_O, Ctrl),
                   QStringLiteral("Open Collection..."));
    sep(mnuMain);
    mnuSaveImg = sub(mnuMain, "mnuSaveImg", QStringLiteral("Save selected image as..."));
    BMP1 = item(mnuSaveImg, "BMP1", QStringLiteral("BMP"));
    JPG1 = item(mnuSaveImg, "JPG1", QStringLiteral("JPG"));
    sep(mnuMain);
    mnuAdd = item(mnuMain, "mnuAdd", QStringLiteral("Add / Delete image..."), key(Qt::Key_Insert),
                  QStringLiteral("Add / Delete image..."));
    sep(mnuMain);
    mnuPrint = item(mnuMain, "mnuPrint", QStringLiteral("Print"), key(Qt::Key_P, Ctrl),
                    QStringLiteral("Print"));
    sep(mnuMain);
    Exit1 = item(mnuMain, "Exit1", QStringLiteral("&Exit"), key(Qt::Key_F10), QStringLiteral("Exit"));

    mnuEdit = sub(root, "mnuEdit", QStringLiteral("Edit"));
    mnuUndo = item(mnuEdit, "mnuUndo", QStringLiteral("Undo"), key(Qt::Key_Z, Ctrl),
                   QStringLiteral("Undo last effect"));
    sep(mnuEdit);
    mnuCopy = item(mnuEdit, "mnuCopy", QStringLiteral("Copy"), key(Qt::Key_C, Ctrl));

    mnuImage = sub(root, "mnuImage", QStringLiteral("&Image"));
    mnuZoomIn = item(mnuImage, "mnuZoomIn", QStringLiteral("Zoom In"), key(Qt::Key_F11));
    mnuZoomOut = item(mnuImage, "mnuZoomOut", QStringLiteral("Zoom Out"), key(Qt::Key_F12));
    mnuOriginalSize = item(mnuImage, "mnuOriginalSize", QStringLiteral("Original Size"),
                           key(Qt::Key_F11, Ctrl));
    sep(mnuImage);
    mnuRotateLeft = item(mnuImage, "mnuRotateLeft", QStringLiteral("Rotate Left"),
                         key(Qt::Key_L, Ctrl), QStringLiteral("Rotate Image Left"));
    mnuRotateRight = item(mnuImage, "mnuRotateRight", QStringLiteral("Rotate Right"),
                          key(Qt::Key_R, Ctrl), QStringLiteral("Rotate Image Right"));
    sep(mnuImage);
    mnuEffects = item(mnuImage, "mnuEffects", QStringLiteral("&Effects...            "),
                      key(Qt::Key_E, Ctrl), QStringLiteral("Add effects to image(s)"));
    mnuExt = item(mnuImage, "mnuExt", QStringLiteral("Open with external program"),
                  key(Qt::Key_X, Ctrl));
    sep(mnuImage);
    mnuImgView = sub(mnuImage, "mnuImgView", QStringLiteral("View"), QStringLiteral("Change view mode"));
    AsIs1 = item(mnuImgView, "AsIs1", QStringLiteral("&As Is"), key(Qt::Key_F2), QStringLiteral("As Is"));
    Proportional2 = item(mnuImgView, "Proportional2", QStringLiteral("&Proportional    "),
                         key(Qt::Key_F3), QStringLiteral("Proportional     "));
    Stretch1 = item(mnuImgView, "Stretch1", QStringLiteral("Stret&ch"), key(Qt::Key_F4),
                    QStringLiteral("Stretch"));
    sep(mnuImgView);
    mnuFullScreen1 = item(mnuImgView, "mnuFullScreen1", QStringLiteral("Full &Screen"),
                          key(Qt::Key_S, Ctrl), QStringLiteral("Full Screen"));

    Options1 = sub(root, "Options1", QStringLiteral("&Options"));
    mnuFollows = item(Options1, "mnuFollows", QStringLiteral("&Main image follows cursor"),
                      key(Qt::Key_M, Ctrl), QStringLiteral("Main Image follows the Up and Down events"));
    mnuFollows->setChecked(false);
    mnuSlideShow = item(Options1, "mnuSlideShow", QStringLiteral("Start / Stop S&lide Show"),
                        key(Qt::Key_F5), QStringLiteral("Start / Stop Slide Show"));
    mnuLayer = item(Options1, "mnuLayer", QStringLiteral("Add a frame..."), key(Qt::Key_F, Ctrl),
                    QStringLiteral("Add a frame..."));
    sep(Options1);
    mnuComment = sub(Options1, "mnuComment", QStringLiteral("Comment"));
    mnuPlay = item(mnuComment, "mnuPlay", QStringLiteral("Play / Pause audio"), key(Qt::Key_F1, Ctrl));
    mnuRec = item(mnuComment, "mnuRec", QStringLiteral("Record / Stop record audio"),
                  key(Qt::Key_F2, Ctrl));
    mnurecdel = item(mnuComment, "mnurecdel", QStringLiteral("Delete audio"), key(Qt::Key_F3, Ctrl));
    sep(mnuComment);
    mnuComments = item(mnuComment, "mnuComments", QStringLiteral("Show / Hide comments window"),
                       key(Qt::Key_F6), QStringLiteral("Show / Hide comments window"));
    mnuSettings = item(Options1, "mnuSettings", QStringLiteral("Set&tings..."), key(Qt::Key_T, Ctrl),
                       QStringLiteral("Program settings"));

    mnuHelp = sub(root, "mnuHelp", QStringLiteral("&Help"));
    mnuHelp1 = item(mnuHelp, "mnuHelp1", QStringLiteral("Help         "), key(Qt::Key_F1));
    mnuOnline = item(mnuHelp, "mnuOnline", QStringLiteral("Gavrel Lumerama On-Line"));
    sep(mnuHelp);
    mnuAbout = item(mnuHelp, "mnuAbout", QStringLiteral("About..."));

    // Start states
    for (TMenuItem* i : {mnuSaveImg, mnuAdd, mnuPrint, mnuEdit, mnuUndo, mnuZoomIn, mnuZoomOut,
                         mnuOriginalSize, mnuRotateLeft, mnuRotateRight, mnuExt, mnuImgView,
                         mnuSlideShow, mnuLayer, mnuComment, mnuPlay, mnurecdel, mnuComments})
        i->setEnabled(false);

    // Drop-down of the View button
    ImgStyle = new plat::TPopupMenu(this, QStringLiteral("ImgStyle"));
    TMenuItem* is = ImgStyle->Items();
    mnuAsIs = item(is, "mnuAsIs", QStringLiteral("&As Is"), key(Qt::Key_F2), QStringLiteral("As Is"));
    Proportional1 = item(is, "Proportional1", QStringLiteral("&Proportional     "), key(Qt::Key_F3),
                         QStringLiteral("Proportional     "));
    Stretch3 = item(is, "Stretch3", QStringLiteral("&Stretch"), key(Qt::Key_F4), QStringLiteral("Stretch"));
    sep(is);
    mnuFullScreen2 = item(is, "mnuFullScreen2", QStringLiteral("&Full Screen"), key(Qt::Key_S, Ctrl),
                          QStringLiteral("Full Screen"));

    // Right-click menu of the view
    PopupMenu1 = new plat::TPopupMenu(this, QStringLiteral("PopupMenu1"));
    TMenuItem* pm = PopupMenu1->Items();
    mnuUndo1 = item(pm, "mnuUndo1", QStringLiteral("Undo"), key(Qt::Key_Z, Ctrl),
                    QStringLiteral("Undo last effect"));
    sep(pm);
    mnuZoomIn1 = item(pm, "mnuZoomIn1", QStringLiteral("Zoom In"), key(Qt::Key_F11));
    mnuZoomOut1 = item(pm, "mnuZoomOut1", QStringLiteral("Zoom Out"), key(Qt::Key_F12));
    mnuOriginalSize1 = item(pm, "mnuOriginalSize1", QStringLiteral("Original Size"),
                            key(Qt::Key_F11, Ctrl));
    sep(pm);
    RotateLeft2 = item(pm, "RotateLeft2", QStringLiteral("Rotate Left"), key(Qt::Key_L, Ctrl));
    RotateRight1 = item(pm, "RotateRight1", QStringLiteral("Rotate Right"), key(Qt::Key_R, Ctrl));
    sep(pm);
    mnuEffects1 = item(pm, "mnuEffects1", QStringLiteral("Effects...            "),
                       key(Qt::Key_E, Ctrl), QStringLiteral("Add effects to image(s)"));
    mnuLayer1 = item(pm, "mnuLayer1", QStringLiteral("Add a frame..."), key(Qt::Key_F, Ctrl));
    sep(pm);
    mnuImgView1 = sub(pm, "mnuImgView1", QStringLiteral("View"), QStringLiteral("Change view mode"));
    AsIs2 = item(mnuImgView1, "AsIs2", QStringLiteral("&As Is"), key(Qt::Key_F2), QStringLiteral("As Is"));
    Proportional3 = item(mnuImgView1, "Proportional3", QStringLiteral("&Proportional    "),
                         key(Qt::Key_F3), QStringLiteral("Proportional    "));
    Stretch2 = item(mnuImgView1, "Stretch2", QStringLiteral("Stret&ch"), key(Qt::Key_F4),
                    QStringLiteral("Stretch"));
    sep(mnuImgView1);
    mnuFullScreen3 = item(mnuImgView1, "mnuFullScreen3", QStringLiteral("Full &Screen"),
                          key(Qt::Key_S, Ctrl), QStringLiteral("Full Screen"));
    sep(pm);
    AddDeleteimage1 = item(pm, "AddDeleteimage1", QStringLiteral("Add / Delete image..."),
                           key(Qt::Key_Insert), QStringLiteral("Add / Delete image or comment"));
    for (TMenuItem* i : {mnuUndo1, mnuZoomIn1, mnuZoomOut1, mnuOriginalSize1, RotateLeft2,
                         RotateRight1, mnuEffects1, mnuLayer1, mnuImgView1, AddDeleteimage1})
        i->setEnabled(false);

    plat::setPopupMenu(BordShape, PopupMenu1);
    plat::setPopupMenu(Image1, PopupMenu1);
    plat::setPopupMenu(imgLayer, PopupMenu1);

    // Images
    const std::pair<TMenuItem*, int> images[] = {
        {mnuNew, imNew}, {mnuOpen, imOpen}, {mnuAdd, imAdd}, {mnuPrint, imPrint},
        {mnuSettings, imSettings}, {mnuSlideShow, imSlideShow}, {mnuRotateLeft, imRotateLeft},
        {mnuRotateRight, imRotateRight}, {mnuEffects, imEffects}, {mnuLayer, imFrame},
        {mnuUndo, imUndo}, {mnuFollows, imFollow}, {mnuImgView, imView}, {mnuHelp1, imHelp},
        {mnuZoomOut, imZoomOut}, {mnuZoomIn, imZoomIn}, {Exit1, imExit}, {mnuCopy, imCopy},
        {mnuZoomOut1, imZoomOut}, {mnuZoomIn1, imZoomIn}, {mnuImgView1, imView},
        {mnuEffects1, imEffects}, {mnuLayer1, imFrame}, {mnuUndo1, imUndo},
        {RotateLeft2, imRotateLeft}, {RotateRight1, imRotateRight}, {AddDeleteimage1, imAdd}};
    // Must be done before createToolBar, whose buttons copy the image index from their menu item.
    for (const auto& [menuItem, index] : images)
        menuItem->setImageIndex(index, ImageList1);

    // Handlers
    bind(mnuOpen, [this] { mnuOpenClick(); });
    bind(Exit1, [this] { Exit1Click(); });
    bind(mnuZoomIn, [this] { mnuZoomInClick(); });
    bind(mnuZoomOut, [this] { mnuZoomOutClick(); });
    bind(mnuOriginalSize, [this] { mnuOriginalSizeClick(); });
    bind(mnuEffects, [this] { mnuEffectsClick(); });
    bind(AsIs1, [this] { AsIs1Click(); });
    bind(Proportional2, [this] { Proportional2Click(); });
    bind(Stretch1, [this] { Stretch1Click(); });
    bind(mnuFullScreen1, [this] { mnuFullScreen1Click(); });
    bind(mnuFollows, [this] { mnuFollowsClick(); });
    bind(mnuLayer, [this] { mnuLayerClick(); });
    bind(mnuComments, [this] { mnuCommentsClick(); });
    bind(mnuSettings, [this] { mnuSettingsClick(); });
    bind(mnuHelp1, [this] { mnuHelp1Click(); });
    bind(mnuOnline, [this] { mnuOnlineClick(); });
    bind(mnuAbout, [this] { mnuAboutClick(); });
    bind(mnuAsIs, [this] { mnuAsIsClick(); });
    bind(Proportional1, [this] { Proportional1Click(); });
    bind(Stretch3, [this] { Stretch3Click(); });
    bind(mnuFullScreen2, [this] { mnuFullScreen2Click(); });
    bind(mnuZoomIn1, [this] { mnuZoomIn1Click(); });
    bind(mnuZoomOut1, [this] { mnuZoomOut1Click(); });
    bind(mnuOriginalSize1, [this] { mnuOriginalSize1Click(); });
    bind(mnuEffects1, [this] { mnuEffects1Click(); });
    bind(mnuLayer1, [this] { mnuLayer1Click(); });
    bind(AsIs2, [this] { AsIs2Click(); });
    bind(Proportional3, [this] { Proportional3Click(); });
    bind(Stretch2, [this] { Stretch2Click(); });
    bind(mnuFullScreen3, [this] { mnuFullScreen3Click(); });

    // Set last. Until then m_menuBar is not available, and setOuterSize and alignClient count a
    // missing bar as height 0.
    m_menuBar = MainMenu1->menuBar();
}

// Each button is tied to a menu item made by createMenus, so that method has to run first.
void TfrmMain::createToolBar()
{
    using plat::TToolButton;
    using plat::TToolButtonStyle;
    ToolBar1 = new plat::TToolBar(Client, QStringLiteral("ToolBar1"), 40, 38);
    ToolBar1->setGeometry(171, 2, 734, 40);

    // A button without a menu item gets no image. A width of 0 is passed on when the caller names
    // none; the View button asks for 53.
    auto button = [this](const char* name, const QString& hint, plat::TMenuItem* item,
                         TToolButtonStyle style = TToolButtonStyle::tbsButton, int width = 0) {
        auto* b = new TToolButton(ToolBar1, QLatin1String(name), style);
        plat::setHint(b, hint);
        b->setMenuItem(item);
        if (item)
            b->setImageIndex(item->ImageIndex(), ImageList1);
        ToolBar1->addButton(b, width);
        return b;
    };
    ToolButton2 = button("ToolButton2", QStringLiteral("Create New Collection..."), mnuNew);
    ToolButton1 = button("ToolButton1", QStringLiteral("Open Collection..."), mnuOpen);
    btnAdd = button("btnAdd", QStringLiteral("Add / Delete image..."), mnuAdd);
    btnPrint = button("btnPrint", QStringLiteral("Print"), mnuPrint);
    ToolBar1->addSeparator(8);
    btnSettings = button("btnSettings", QStringLiteral("Program settings"), mnuSettings);
    btnSlideShow = button("btnSlideShow", QStringLiteral("Start / Stop Slide Show"), mnuSlideShow);
    ToolBar1->addSeparator(8);
    btnLeft = button("btnLeft", QStringLiteral("Rotate Image Left"), mnuRotateLeft);
    btnRight = button("btnRight", QStringLiteral("Rotate Image Right"), mnuRotateRight);
    btnEffect = button("btnEffect", QStringLiteral("Add effects to image(s)"), mnuEffects);
    btnLayer = button("btnLayer", QStringLiteral("Add a frame..."), mnuLayer);
    butUndo = button("butUndo", QStringLiteral("Undo last effect"), mnuUndo);
    ToolBar1->addSeparator(8);
    btnFollow = button("btnFollow", QStringLiteral("Main Image follows the Up and Down events"),
                       mnuFollows, TToolButtonStyle::tbsCheck);
    btnFollow->setCaption(QStringLiteral("&Main image follows cursor"));
    btnFollow->OnClick = [this] { btnFollowClick(); };
    btnImgView = button("btnImgView", QStringLiteral("Change view mode"), mnuImgView,
                        TToolButtonStyle::tbsDropDown, 53);
    btnImgView->setCaption(QStringLiteral("View"));
    btnImgView->setDropdownMenu(ImgStyle);
    ToolBar1->addSeparator(8);
    btnAbout = button("btnAbout", QString(), mnuHelp1);

    for (TToolButton* b : {btnAdd, btnPrint, btnSlideShow, btnLeft, btnRight, btnLayer, butUndo,
                           btnImgView})
        b->setEnabled(false);

    pnButtons = new plat::TPanel(Client, QStringLiteral("pnButtons"));
    pnButtons->resize(116, 38);
    ToolBar1->alignRight(pnButtons);
    btnPlay = new plat::TSpeedButton(pnButtons, QStringLiteral("btnPlay"));
    btnPlay->setGeometry(42, 8, 22, 22);
    btnPlay->setGlyph(glyph("play"));
    btnRec = new plat::TSpeedButton(pnButtons, QStringLiteral("btnRec"));
    btnRec->setGeometry(66, 8, 22, 22);
    btnRec->setGlyph(glyph("record"));
    btnRecDel = new plat::TSpeedButton(pnButtons, QStringLiteral("btnRecDel"));
    btnRecDel->setGeometry(90, 8, 22, 22);
    btnRecDel->setGlyph(glyph("recdel"));
    for (plat::TSpeedButton* b : {btnPlay, btnRec, btnRecDel})
        b->setEnabled(false);
}

// ---------------------------------------------------------------------------------------
// Outer size and border style

int TfrmMain::outerWidth() const
{
    // With a client width of 730 this gives 738 for the sizeable window and 730 without a border.
    return Client->width()
        + (m_borderStyle == TBorderStyle::bsNone ? BorderlessExtraWidth : SizeableExtraWidth);
}

// Client already excludes the real menu bar, so the nominal 19 for it is added back through the
// allowance. A client height of 535 gives 581 with a border and 554 without.
int TfrmMain::outerHeight() const
{
    return Client->height()
        + (m_borderStyle == TBorderStyle::bsNone ? BorderlessExtraHeight : SizeableExtraHeight);
}

// The reverse of outerWidth and outerHeight: it takes the allowances off to get the client area,
// then adds the real menu bar height, because the widget's own size includes the bar.
void TfrmMain::setOuterSize(int width, int height)
{
    const bool none = m_borderStyle == TBorderStyle::bsNone;
    const int clientW = width - (none ? BorderlessExtraWidth : SizeableExtraWidth);
    const int clientH = height - (none ? BorderlessExtraHeight : SizeableExtraHeight);
    const int barH = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    resize(clientW, clientH + barH);
    // A hidden window gets its resize event when shown; the client area is placed now.
    alignClient();
}

// m_borderStyle has to change before the layout pass, since outerWidth and outerHeight choose
// their allowances by it. With the client area still 730 by 535, going borderless lowers the outer
// height from 581 to 554, and Panel1 from 451 to 424. Setting the current style again does
// nothing.
void TfrmMain::setBorderStyle(TBorderStyle style)
{
    if (m_borderStyle == style)
        return;
    m_borderStyle = style;
    const bool none = style == TBorderStyle::bsNone;
    // The flags go to the platform window directly, so the window is not hidden meanwhile.
    if (QWindow* w = windowHandle())
        w->setFlag(Qt::FramelessWindowHint, none);
    else
        setWindowFlag(Qt::FramelessWindowHint, none);
    // The outer size changed with the allowances: a layout pass, as for any resize.
    plat::guard([this] { FormResize(); });
}

// Puts the menu bar on top and Client below it, then stacks the comment label and the status bar
// at Client's bottom edge. With Client 535 high the status bar starts at 518 and the label at 499,
// just where BtnDown ends in the starting layout.
void TfrmMain::alignClient()
{
    const int barH = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width(), barH);
    Client->setGeometry(0, barH, width(), std::max(0, height() - barH));
    const int cw = Client->width(), ch = Client->height();
    StatusBar->setGeometry(0, ch - 17, cw, 17);
    LabelComent->setGeometry(0, ch - 17 - 19, cw, 19);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    plat::TForm::resizeEvent(event);
    alignClient();
    // Follows alignClient because the layout pass measures Client through outerWidth and
    // outerHeight; the other way round it would work with the previous size.
    plat::guard([this] { FormResize(); });
    // A window manager may resize a window without border later; keep the box over it.
    if (m_borderStyle == TBorderStyle::bsNone)
        plat::guard([this] {
            placeFullScreenBox();
            // The box has just changed size, and these two modes size Image1 by the box, so they
            // are applied again. As Is depends on the picture alone and needs nothing.
            if (ViewProportional)
                Proportional2Click();
            else if (ViewStretch)
                Stretch1Click();
        });
}

// Qt sends hover hints as StatusTip events, with an empty text when the hint ends, which clears
// the panel. Returning true ends the event here.
bool TfrmMain::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip && StatusBar) {
        StatusBar->setPanelText(0, static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return plat::TForm::event(event);
}

// ---------------------------------------------------------------------------------------
// Start-up and layout pass

plat::TImage* TfrmMain::createSlot(int k)
{
    // The name carries the slot number: ImageClick reads it back from the characters after "Img",
    // so "Img7" means slot 7. Renaming the slots would break clicking on them.
    auto* slot = new plat::TImage(Panel1, QStringLiteral("Img%1").arg(k));
    slot->setGeometry(SlotLeft, slotTop(k), SlotSize, SlotSize);
    slot->setStretch(true);
    slot->setProportional(true);
    slot->setCenter(true);
    slot->setEnabled(false);
    plat::setHint(slot, QString());
    slot->OnClick = [this, slot] { ImageClick(slot); };
    // A child added to a parent that is already on screen stays hidden until it is shown, which is
    // the case for slots added by FormResize.
    slot->show();
    return slot;
}

// Selects slot k and places both frames from its number. For k = 2 the slot's top is 161, so the
// frames go to 159 and 160. moveFrames, in contrast, shifts them from wherever they are.
void TfrmMain::selectSlot(int k)
{
    setSelection(k);
    ShapeCur->setTop(slotTop(k) - 2);
    ShapeCur1->setTop(slotTop(k) - 1);
}

// Sets the start state and creates the first slots. It relies on the constructor having built the
// controls and given the window its size, from which the slot count follows.
void TfrmMain::FormCreate()
{
    // 1. Dropped files
    setAcceptDrops(true);
    // 2. Message texts
    MsgTitle = QStringLiteral("Gavrel Lumerama 2007");
    MsgImage = QStringLiteral("Image: ");
    MsgNewCollection = QStringLiteral("Create New Collection...");
    MsgAddDelete = QStringLiteral("Add / Delete Image...");
    MsgMinOneImage = QStringLiteral("Collection must contains as minimum one image");
    MsgPressOK = QStringLiteral("Press OK after closing external program");
    MsgRestart = QStringLiteral("You need to restart program to apply language change");
    // 3. Slot 1 selected
    selectSlot(1);
    // 4. Follow mode off
    FollowCursor = false;
    mnuFollows->setChecked(false);
    // 5.
    btnEffect->setEnabled(false);
    btnAdd->setEnabled(false);
    mnuImage->setEnabled(false);
    // 6.
    Panel1->resize(Panel1->width(), outerHeight() - 130);
    // In the starting layout the panel is 581 - 130 = 451 high, and 451 / 130 gives 3 slots. The
    // count stays between 0 and SlotTable.
    SlotCount = std::min(SlotTable, std::max(0, Panel1->height() / 130));
    // 7.
    for (int k = 1; k <= SlotCount; ++k)
        Img[size_t(k)] = createSlot(k);
    // Opens the way for FormResize. It is set last because the layout pass works on Img[1] and the
    // other slots, which do not exist earlier.
    m_created = true;
}

// Lays everything out again from the outer size. The selection goes back to slot 1 while TopIndex
// stays, so after a resize the first visible entry is the selected one and the large view shows
// it.
void TfrmMain::FormResize()
{
    if (!m_created)
        return;
    // 1.
    Panel1->resize(Panel1->width(), std::max(0, outerHeight() - 130));
    BtnDown->move(BtnDown->x(), Panel1->height() + 32);
    // 2.
    BordShape->resize(outerWidth() - 176, Panel1->height());
    // 3. No effect while Image1 sizes itself to its picture.
    Image1->setHeight(Panel1->height());
    Image1->setWidth(outerWidth() - 176);
    // 4.
    selectSlot(1);
    // 5. Also the comment, the path and the audio state of the entry shown.
    if (!CollectionFile.isEmpty() && ImageCount > 0) {
        // Slot 1 has not been loaded again at this point, but it already holds the right picture,
        // because TopIndex has not changed.
        Image1->picture() = Img[1]->picture();
        showEntryNumber(TopIndex + 1);
        LabelComent->setCaption(EntryComment(TopIndex + 1));
        setCommentWindowText(EntryComment(TopIndex + 1));
        showAudioState(TopIndex + 1);
    }
    // 6.
    FOldSlotCount = SlotCount;
    SlotCount = std::min(SlotTable, Panel1->height() / 130);
    // 7.
    for (int k = FOldSlotCount + 1; k <= SlotCount; ++k)
        Img[size_t(k)] = createSlot(k);
    // At most one of the two loops does anything: growing from 3 to 5 slots creates 4 and 5,
    // shrinking from 5 to 3 deletes them. The pointers of deleted slots are cleared so that Img
    // keeps no dangling ones.
    for (int k = SlotCount + 1; k <= FOldSlotCount; ++k) {
        delete Img[size_t(k)];
        Img[size_t(k)] = nullptr;
    }
    // 8.
    for (int k = 1; k <= SlotCount; ++k) {
        plat::TImage* slot = Img[size_t(k)];
        const int e = TopIndex + k;
        // Slots past the last entry are emptied and disabled: with TopIndex 2 and 4 entries, slot
        // 3 would be entry 5.
        if (e <= ImageCount) {
            slot->picture().loadFromFile(EntryPath(e));
            plat::setHint(slot, EntryComment(e));
            slot->setEnabled(true);
        } else {
            slot->picture().clear();
            plat::setHint(slot, QString());
            slot->setEnabled(false);
        }
    }
    // 9.
    BtnDown->setEnabled(TopIndex + 1 < ImageCount);
    // BtnUp only needs switching off here. With TopIndex above 0 the entry selected before was
    // number 2 or later, so the button is on already.
    if (TopIndex == 0)
        BtnUp->setEnabled(false);
    // 10.
    imgLayer->setSize(Image1->width(), Image1->height());
    setZoomSteps();
}

// ---------------------------------------------------------------------------------------
// Collection

namespace {

// Splits one line into its path and comment fields, each ending in its "^". A field
// that the line ends before its "^" gets one, so every user can cut the last character.
void readLine(QByteArrayView line, QString& path, QString& comment)
{
    // "a.jpg^Sea^x" gives "a.jpg^" and "Sea^", and the rest is dropped. "a.jpg^Sea" gives the same
    // two fields, and "a.jpg" alone gives "a.jpg^" and "^".
    const qsizetype first = line.indexOf('^');
    QByteArray pathField, commentField;
    if (first < 0) {
        pathField = line.toByteArray() + '^';
        commentField = "^";
    } else {
        pathField = line.first(first + 1).toByteArray();
        const QByteArrayView rest = line.sliced(first + 1);
        const qsizetype second = rest.indexOf('^');
        commentField = second < 0 ? rest.toByteArray() + '^' : rest.first(second + 1).toByteArray();
    }
    // The line is split as raw bytes and decoded afterwards, one field at a time.
    path = plat::decodeText(pathField);
    comment = plat::decodeText(commentField);
}

} // namespace

// A recording counts as present when the file named by AudioCommentFile exists. playAudioComment
// relies on the state this leaves in btnPlay, so call this first when the entry changes.
void TfrmMain::showAudioState(int entry)
{
    const bool exists = plat::fileExists(AudioCommentFile(EntryPath(entry)));
    btnPlay->setEnabled(exists);
    btnRecDel->setEnabled(exists);
    mnuPlay->setEnabled(exists);
    mnurecdel->setEnabled(exists);
}

// Switches the commands that need an open collection. Undo is left out, as it depends on an effect
// having been applied, and so are playing and deleting a recording, which showAudioState decides
// for each entry.
void TfrmMain::setCollectionCommands(bool enabled)
{
    for (plat::TMenuItem* i : {mnuImage, mnuImgView, mnuSlideShow, mnuRotateRight, mnuRotateLeft,
                               mnuComments, mnuZoomIn, mnuZoomOut, mnuOriginalSize, mnuLayer,
                               mnuPrint, mnuExt, mnuEdit, mnuAdd, mnuComment, mnuRec, mnuSaveImg,
                               mnuZoomIn1, mnuZoomOut1, mnuOriginalSize1, mnuLayer1, RotateLeft2,
                               RotateRight1, mnuEffects1, mnuImgView1, AddDeleteimage1})
        i->setEnabled(enabled);
    for (plat::TToolButton* b : {btnEffect, btnAdd, btnImgView, btnSlideShow, btnRight, btnLeft,
                                 btnLayer, btnPrint})
        b->setEnabled(enabled);
    btnRec->setEnabled(enabled);
}

// The window without an entry: nothing shown, nothing that needs an entry enabled.
void TfrmMain::showNoEntry(bool keepTitle)
{
    // The lists keep their filler at index 0, so the next entry read is still number 1.
    FileList = QStringList{QString()};
    CommentList = QStringList{QString()};
    ImageCount = 0;
    TopIndex = 0;
    for (int k = 1; k <= SlotCount; ++k) {
        Img[size_t(k)]->picture().clear();
        plat::setHint(Img[size_t(k)], QString());
        Img[size_t(k)]->setEnabled(false);
    }
    // Keeps CurrentSlot on slot 1 even without an entry. The frames are hidden afterwards, since
    // there is nothing to mark.
    selectSlot(1);
    ShapeCur->hide();
    ShapeCur1->hide();
    BtnUp->setEnabled(false);
    BtnDown->setEnabled(false);
    Image1->picture().clear();
    AsIs1Click();
    LabelComent->setCaption(QString());
    setCommentWindowText(QString());
    StatusBar->setPanelText(1, QString());
    StatusBar->setPanelText(2, QString());
    for (QWidget* w : {static_cast<QWidget*>(btnPlay), static_cast<QWidget*>(btnRecDel)})
        w->setEnabled(false);
    mnuPlay->setEnabled(false);
    mnurecdel->setEnabled(false);
    setCollectionCommands(false);
    butUndo->setEnabled(false);
    mnuUndo->setEnabled(false);
    mnuUndo1->setEnabled(false);
    ZoomStepX = 0;
    ZoomStepY = 0;
    // keepTitle is true when the file was read but held no usable entry; the title then still
    // names it. After a failure to read, the title is the program's name alone.
    setWindowTitle(keepTitle ? MsgTitle + QStringLiteral(" - ") + CollectionFile : MsgTitle);
}

// Opens the file in CollectionFile and fills the lists, the strip and the large view from it. The
// menu command, a dropped file and the command line all come through here; the last two set
// CollectionFile and a flag beforehand to skip the dialog. Errors are passed on to the caller
// after the window has been brought into a matching state.
void TfrmMain::mnuOpenClick()
{
    // 1. Resets
    ZoomStepX = 0;
    ZoomStepY = 0;
    TopIndex = 0;
    selectSlot(1);
    BtnUp->setEnabled(false);
    BtnDown->setEnabled(false);
    if (frmNewCollection)
        frmNewCollection->ValueListEditor1->Clear();
    // 2. Dialog
    if (!OpenDropped && !SkipOpenDialog) {
        // Cancelling leaves CollectionFile as it was, so a collection already open is read again
        // from its start. With none open, the name is still empty and the method returns below.
        if (OpenDialog1->Execute(this))
            CollectionFile = OpenDialog1->FileName;
    }
    // 3.
    OpenDropped = false;
    // Both flags count for one opening. They are cleared before the first return and before
    // anything that can fail, so the next use of the command asks again.
    SkipOpenDialog = false;
    // 4.
    if (CollectionFile.isEmpty())
        return;
    // 5. The whole file is read at once; it is closed before the lines are looked at.
    QByteArray text;
    // The old lists are still intact while the file is read. On failure they are dropped only if
    // there was a collection to drop; otherwise the window is empty already.
    try {
        text = plat::readFile(CollectionFile);
    } catch (...) {
        // The strip is at its top already; it must not go on showing the old entries.
        if (ImageCount > 0)
            showNoEntry(false);
        throw;
    }
    FileList = QStringList{QString()};
    CommentList = QStringList{QString()};
    ImageCount = 0;
    for (int k = 1; k <= SlotCount; ++k) {
        Img[size_t(k)]->picture().clear();
        plat::setHint(Img[size_t(k)], QString());
        Img[size_t(k)]->setEnabled(false);
    }
    // 6. Line by line; Ctrl+Z ends the file.
    const qsizetype end = text.indexOf('\x1a') >= 0 ? text.indexOf('\x1a') : text.size();
    // all and each line cut from it are views into text, not copies, so text must stay unchanged
    // until the loop ends.
    const QByteArrayView all(text.constData(), end);
    try {
        qsizetype pos = 0;
        while (pos < all.size()) {
            const qsizetype lf = all.indexOf('\n', pos);
            const qsizetype lineEnd = lf < 0 ? all.size() : lf;
            qsizetype contentEnd = lineEnd;
            // A carriage return is dropped only in front of a line feed. For "a^x^\r\nb^y^" the
            // first line feed is at 5, so the line is bytes 0 to 3 and pos becomes 6. The second
            // line has no line feed and runs to the end at 10; pos becomes 11 and the loop stops.
            if (lf >= 0 && contentEnd > pos && all[contentEnd - 1] == '\r')
                --contentEnd;
            const QByteArrayView line = all.sliced(pos, contentEnd - pos);
            pos = lineEnd + 1;

            // 6.1
            const int index = ImageCount + 1;
            // The new number is provisional until the picture file is found. If the second of
            // three lines names a missing file, ImageCount stays 1 and the third line is written
            // over element 2, so entry numbers have no gaps.
            while (FileList.size() <= index) {
                FileList.append(QString());
                CommentList.append(QString());
            }
            readLine(line, FileList[index], CommentList[index]);
            // 6.2
            showAudioState(1);
            // 6.3
            if (!plat::fileExists(EntryPath(index)))
                continue;
            // 6.4
            if (index <= SlotCount) {
                // Only entries that fit the strip load their pictures now. Later ones are loaded
                // when scrolling or a taller window brings them into a slot.
                plat::TImage* slot = Img[size_t(index)];
                slot->picture().loadFromFile(EntryPath(index));
                plat::setHint(slot, EntryComment(index));
                slot->setEnabled(true);
            }
            // Raised only after the slot has its picture. If loading throws, ImageCount still
            // names the last complete entry, which the handler below tests.
            ImageCount = index;
            // 6.5 (slot 1 does not change after entry 1, so its copy is taken once)
            LabelComent->setCaption(plat::hint(Img[1]));
            if (frmNewCollection)
                frmNewCollection->ValueListEditor1->InsertRow(EntryPath(index), EntryComment(index), true);
            if (index == 1)
                Image1->picture() = Img[1]->picture();
            if (ImageCount >= 2)
                BtnDown->setEnabled(true);
            setWindowTitle(MsgTitle + QStringLiteral(" - ") + CollectionFile);
            // Entry 1 is the one in view, but the text also contains the total, so it is written
            // again for each entry: "Image: 1 / 1", then "Image: 1 / 2".
            showEntryNumber(1);
            AsIs1Click();
        }
    } catch (...) {
        // The model is another one now: the kept picture no longer belongs to it.
        butUndo->setEnabled(false);
        mnuUndo->setEnabled(false);
        mnuUndo1->setEnabled(false);
        // Entries read before the failure stay. With none, the window goes to its empty state, and
        // in both cases the exception travels on.
        if (ImageCount == 0)
            showNoEntry(false);
        throw;
    }
    if (ImageCount == 0) {
        showNoEntry(true);
        return;
    }
    // 7. The collection is in place.
    ShapeCur->show();
    ShapeCur1->show();
    // Undo is switched off separately below, because nothing has been changed in the new
    // collection yet.
    setCollectionCommands(true);
    butUndo->setEnabled(false);
    mnuUndo->setEnabled(false);
    mnuUndo1->setEnabled(false);
    setZoomSteps();
}

// Only the first file counts, and only if its extension is .glr in any letter case: "A.GLR" is
// taken, while "a.txt" followed by "b.glr" is refused. The result tells whether the drop was used.
// The name and the flag must be set before mnuOpenClick, which reads both.
bool TfrmMain::WMDropFiles(const QStringList& files)
{
    if (files.isEmpty())
        return false;
    const QString name = files.first();
    if (name.isEmpty() || plat::lowerExt(name) != QLatin1String(".glr"))
        return false;
    CollectionFile = name;
    OpenDropped = true;
    mnuOpenClick();
    return true;
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event)
{
    // Anything that carries URLs is let in here; the extension is checked after the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile()) {
            // An item that is not a local file keeps its place as an empty name. If it comes
            // first, WMDropFiles refuses the drop instead of taking the second item.
            files << QString();
            continue;
        }
        // The path's bytes as they came, not as UTF-8 would read them.
        files << plat::decodeName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
    }
    event->acceptProposedAction();
    plat::guard([this, files] { WMDropFiles(files); });
}

// ---------------------------------------------------------------------------------------
// Launchers

void TfrmMain::mnuEffectsClick()
{
    // With follow mode off the view may show another entry, so the selected slot's picture is
    // brought in before the dialog opens. CurrentSlot must name an existing slot.
    Image1->picture() = Img[size_t(CurrentSlot)]->picture();
    frmEffects->ShowModal();
}

void TfrmMain::mnuEffects1Click() { mnuEffectsClick(); }

void TfrmMain::mnuLayerClick()
{
    // As for the effects dialog, the view is first brought to the selected slot.
    Image1->picture() = Img[size_t(CurrentSlot)]->picture();
    frmLayer->ShowModal();
}

void TfrmMain::mnuLayer1Click() { mnuLayerClick(); }

void TfrmMain::mnuSettingsClick()
{
    // The font sample is the comment on display, or a fixed text when there is none.
    frmSettings->lblCurFont->setCaption(LabelComent->Caption().isEmpty() ? QStringLiteral("Font Preview")
                                                                       : LabelComent->Caption());
    frmSettings->ShowModal();
}

void TfrmMain::mnuAboutClick() { frmAbout->ShowModal(); }

void TfrmMain::Exit1Click() { Close(); }

void TfrmMain::mnuHelp1Click() { plat::showHelpContents(plat::Application::instance().HelpFile); }

void TfrmMain::mnuOnlineClick() { plat::shellOpen(OnlineAddress); }

// Layout and opening use this as well, and at start-up they can run before the comments window has
// been created. Without a window there is nothing to update, since mnuCommentsClick copies the
// current comment when it opens one.
void TfrmMain::setCommentWindowText(const QString& text)
{
    if (frmComments)
        frmComments->LabelComments->setCaption(text);
}

// Shows the window if it is hidden and closes it if it is visible. The text is copied first, so
// the window opens with the comment that stands under the large view.
void TfrmMain::mnuCommentsClick()
{
    frmComments->LabelComments->setCaption(LabelComent->Caption());
    if (frmComments->isVisible())
        frmComments->Close();
    else
        frmComments->show();
}

// ---------------------------------------------------------------------------------------
// Main view

void TfrmMain::AsIs1Click()
{
    // Image1 takes the picture's own size in this mode, and the scroll bars reach the part that
    // the box cuts off.
    BordShape->HorzScrollBar().setVisible(true);
    BordShape->VertScrollBar().setVisible(true);
    Image1->setAutoSize(true);
    Image1->setStretch(false);
    // The frame overlay must cover Image1 exactly, so it is resized after each change of Image1's
    // size.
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
    // Both modes use the whole box and differ in whether the picture keeps its proportions. A box
    // of 562 by 451 gives an Image1 of 560 by 449.
    ViewAsIs = false;
    if (proportional)
        Image1->setCenter(true);
    // Must come before the sizes below, which have no effect while Image1 sizes itself to its
    // picture.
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

// Adds a fixed step instead of multiplying: an 800 by 600 picture with steps 80 and 60 becomes 880
// by 660, then 960 by 720.
void TfrmMain::mnuZoomInClick()
{
    // Zooming starts from the picture's own size, so the other two modes are left first. ViewAsIs
    // stays true while zoomed, which lets the next step build on the size reached instead of
    // starting again.
    if (!ViewAsIs)
        AsIs1Click();
    Image1->setCenter(false);
    Image1->setStretch(true);
    Image1->setAutoSize(false);
    // Takes effect only because automatic sizing was switched off just above; stretching makes the
    // picture fill the new size.
    Image1->setWidth(Image1->width() + ZoomStepX);
    Image1->setHeight(Image1->height() + ZoomStepY);
    imgLayer->setSize(Image1->width(), Image1->height());
}

void TfrmMain::mnuZoomIn1Click() { mnuZoomInClick(); }

void TfrmMain::mnuZoomOutClick()
{
    if (!ViewAsIs)
        AsIs1Click();
    // The test looks at the height before the step. From 600 with a step of 60, the height goes
    // down to 60, which still passes and becomes 0; the next call returns here.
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
    // Leaves room at the bottom for the comment label, the status bar and 20 more. A borderless
    // client height of 1000 gives an outer height of 1019, and 1019 - 19 - 17 - 20 = 963, one
    // pixel above the label at 964.
    BordShape->resize(outerWidth(), outerHeight() - LabelComent->height() - StatusBar->height() - 20);
}

// Switches between the two states, with the border style as the only record of which one is
// active. The window's geometry is saved before it changes, so that leaving can restore it.
void TfrmMain::mnuFullScreen1Click()
{
    if (BorderStyle() != TBorderStyle::bsNone) {
        // 1. Enter full screen
        ToolBar1->hide();
        // The window takes the screen at once, so the layout pass runs before the box is
        // placed, whenever the window manager confirms it.
        m_normalGeometry = geometry();
        if (screen())
            setGeometry(screen()->geometry());
        setWindowState(windowState() | Qt::WindowMaximized);
        // Runs FormResize, which sets the box to its normal width beside the strip.
        // placeFullScreenBox therefore has to come after it.
        setBorderStyle(TBorderStyle::bsNone);
        placeFullScreenBox();
    } else {
        // 2. Leave it
        ToolBar1->show();
        // The maximized state is ended before the saved geometry is set, so that the size applies
        // to a normal window.
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
        setBorderStyle(TBorderStyle::bsSizeable);
        if (m_normalGeometry.isValid())
            setGeometry(m_normalGeometry);
        // FormResize changes the size of the box but not its position, so the corner that full
        // screen moved to 0, 0 is put back here.
        BordShape->move(168, 48);
        BordShape->resize(outerWidth() - 176, Panel1->height());
    }
    // 3.
    Proportional2Click();
    imgLayer->setSize(Image1->width(), Image1->height());
    // Follow mode is on after entering and after leaving full screen. The test is needed because
    // mnuFollowsClick toggles and would otherwise switch it off.
    if (!mnuFollows->Checked())
        mnuFollowsClick();
}

void TfrmMain::mnuFullScreen2Click() { mnuFullScreen1Click(); }
void TfrmMain::mnuFullScreen3Click() { mnuFullScreen1Click(); }

// FollowCursor holds the mode; the menu check mark and the tool button are set from it so that the
// three agree.
void TfrmMain::mnuFollowsClick()
{
    FollowCursor = !FollowCursor;
    mnuFollows->setChecked(FollowCursor);
    btnFollow->setDown(FollowCursor);
}

void TfrmMain::btnFollowClick()
{
    // Holds the button down while the menu item is checked, so that the two show the same state.
    if (mnuFollows->Checked())
        btnFollow->setDown(true);
}

namespace {

// The application-wide pointer while a drag runs.
void setDragPointer(bool on)
{
    if (on) {
        // Qt stacks override cursors and wants one restore for each one set. The tests keep at
        // most one on the stack, so a second press cannot leave a pointer behind.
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
    // Each move event scrolls by 2, whatever distance the pointer covered; only the direction
    // counts. Going from x = 100 to 110 takes the horizontal position from 40 to 38, so the
    // picture moves along with the pointer.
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

// imgLayer covers Image1 at the same position and size, so its coordinates can be passed on
// unchanged.
void TfrmMain::imgLayerMouseDown(Qt::MouseButton button, int x, int y) { Image1MouseDown(button, x, y); }
void TfrmMain::imgLayerMouseMove(int x, int y) { Image1MouseMove(x, y); }
void TfrmMain::imgLayerMouseUp(Qt::MouseButton button, int x, int y) { Image1MouseUp(button, x, y); }

// ---------------------------------------------------------------------------------------
// Keys and wheel

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    // Menu shortcuts come first and end the event, so FormKeyDown sees only keys that no menu item
    // took.
    if (plat::routeShortCut(event, MainMenu1, focusWidget())) {
        event->accept();
        return;
    }
    const int vk = plat::virtualKeyCode(event);
    const Qt::KeyboardModifiers shift = event->modifiers();
    plat::guard([this, vk, shift] { FormKeyDown(vk, shift); });
    plat::TForm::keyPressEvent(event);
}

void TfrmMain::wheelEvent(QWheelEvent* event)
{
    // 120 units are one notch of a common wheel, but finer devices send less, so the rest is
    // carried over: three events of 50 make 150, which is one step up with 30 left. A large delta
    // makes several steps in one event.
    m_wheelDelta += event->angleDelta().y();
    while (m_wheelDelta >= 120) {
        m_wheelDelta -= 120;
        plat::guard([this] { FormMouseWheelUp(); });
    }
    while (m_wheelDelta <= -120) {
        m_wheelDelta += 120;
        plat::guard([this] { FormMouseWheelDown(); });
    }
    event->accept();
}

// ---------------------------------------------------------------------------------------
// Strip navigation

void TfrmMain::moveFrames(int delta)
{
    // Shifts both frames by the same amount, so their offsets of 2 and 1 pixels from the slot stay
    // as selectSlot set them.
    ShapeCur->setTop(ShapeCur->y() + delta);
    ShapeCur1->setTop(ShapeCur1->y() + delta);
}

void TfrmMain::setSelection(int k)
{
    CurrentSlot = k;
    setCursor(qint16(k));
}

// Stores the entry's comment as the slot's hint. The slot does not record the entry itself, whose
// number is worked out as TopIndex + k wherever it is needed.
void TfrmMain::setSlotEntry(int k, int entry)
{
    plat::setHint(Img[size_t(k)], EntryComment(entry));
}

// Entry 3 of 12 shows as "Image: 3 / 12" in panel 1, with its path in panel 2. ImageCount must be
// up to date before the call.
void TfrmMain::showEntryNumber(int entry)
{
    StatusBar->setPanelText(2, EntryPath(entry));
    StatusBar->setPanelText(1, MsgImage + QString::number(entry) + QStringLiteral(" / ")
                                   + QString::number(ImageCount));
}

// Plays only if the setting asks for it and btnPlay is enabled. That button stands for "a
// recording exists", so showAudioState must have run for the same entry.
void TfrmMain::playAudioComment(int entry)
{
    if (frmSettings && frmSettings->chkAutoCom->Checked() && btnPlay->isEnabled())
        plat::soundPlayer().play(AudioCommentFile(EntryPath(entry)));
}

// The comment is taken from the slot's hint, not from CommentList, so picture and comment come
// from the same slot. A slot's hint must be set before the slot is shown this way.
void TfrmMain::showSlotPicture(int k)
{
    plat::TImage* slot = Img[size_t(k)];
    Image1->picture() = slot->picture();
    LabelComent->setCaption(plat::hint(slot));
    setCommentWindowText(plat::hint(slot));
}

// Whole-number division: a width of 805 gives a step of 80, and a side under 10 pixels gives 0.
// Call it once Image1 has its new size.
void TfrmMain::setZoomSteps()
{
    ZoomStepX = Image1->width() / 10;
    ZoomStepY = Image1->height() / 10;
}

// Showing the selected entry after a step.
void TfrmMain::showSelectedEntry()
{
    // The audio state is worked out before playAudioComment, which tests the Play button.
    const int e = TopIndex + CurrentSlot;
    showAudioState(e);
    playAudioComment(e);
    showSlotPicture(CurrentSlot);
    showEntryNumber(e);
    imgLayer->setSize(Image1->width(), Image1->height());
    // Applies the current view mode to the new picture. Each of these calls leaves only its own
    // flag set, so one branch at most runs. In As Is mode this also ends a zoom: the new picture
    // appears at its own size.
    if (ViewAsIs)
        AsIs1Click();
    if (ViewStretch)
        Stretch1Click();
    if (ViewProportional)
        Proportional2Click();
    setZoomSteps();
}

// Selects the next entry, by moving the frames while there is a slot below and by scrolling the
// strip otherwise. Callers check that BtnDown is enabled, which means an entry follows the
// selected one.
void TfrmMain::BtnDownClick()
{
    // The values before the step are kept, since TopIndex and CurrentSlot change on the way. With
    // 12 entries, 3 slots, TopIndex 8 and slot 3, entry 11 is selected: 3 + 8 = 12 - 1, so the
    // button goes off. TopIndex becomes 9, the slots stand for entries 10 to 12, and slot 3 loads
    // entry 12.
    const int s = CurrentSlot, t = TopIndex, n = ImageCount, S = SlotCount;
    // 1.
    if (s + t == n - 1)
        BtnDown->setEnabled(false);
    if (s < S) {
        // 2.
        moveFrames(SlotPitch);
        setSelection(s + 1);
        BtnUp->setEnabled(true);
    } else {
        // 3. Scroll by one entry: the slots take their lower neighbours' pictures.
        TopIndex = t + 1;
        BtnUp->setEnabled(true);
        // Runs upwards so that each slot takes its lower neighbour's picture before that neighbour
        // is overwritten. Downwards, the last picture would spread through the whole strip.
        for (int k = 1; k <= S - 1; ++k) {
            const int e = TopIndex + k;
            if (e <= ImageCount && plat::fileExists(EntryPath(e))) {
                Img[size_t(k)]->picture() = Img[size_t(k + 1)]->picture();
                setSlotEntry(k, e);
                Img[size_t(k)]->setEnabled(true);
            }
        }
        // The bottom slot has no lower neighbour, so it is the only one that reads a picture from
        // disk.
        setSlotEntry(S, TopIndex + S);
        Img[size_t(S)]->picture().loadFromFile(EntryPath(TopIndex + S));
        Img[size_t(S)]->setEnabled(true);
    }
    // 4.
    if (FollowCursor)
        showSelectedEntry();
}

// The mirror of BtnDownClick: it moves the frames up while a slot lies above and otherwise scrolls
// back by one entry. It needs BtnUp enabled, since from entry 1 the step would take TopIndex below
// 0.
void TfrmMain::BtnUpClick()
{
    // A sum of 2 means that entry 2 is selected and the step leads to entry 1, so BtnUp goes off.
    // This covers slot 2 with TopIndex 0 and slot 1 with TopIndex 1.
    const int s = CurrentSlot, t = TopIndex, S = SlotCount;
    // 1.
    if (s + t == 2)
        BtnUp->setEnabled(false);
    if (s > 1) {
        // 2.
        moveFrames(-SlotPitch);
        setSelection(s - 1);
        BtnDown->setEnabled(true);
    } else {
        // 3. Scroll back by one entry: the slots take their upper neighbours' pictures.
        TopIndex = t - 1;
        // After a step up there is an entry below the selected one, so BtnDown can be enabled
        // without a test.
        BtnDown->setEnabled(true);
        // Runs from the bottom slot upwards, the opposite of BtnDownClick, because here each slot
        // takes the picture of the slot above it, which must still be the old one.
        for (int k = S; k >= 2; --k) {
            const int e = TopIndex + k;
            if (e <= ImageCount && plat::fileExists(EntryPath(e))) {
                Img[size_t(k)]->picture() = Img[size_t(k - 1)]->picture();
                setSlotEntry(k, e);
                Img[size_t(k)]->setEnabled(true);
            }
        }
        setSlotEntry(1, TopIndex + 1);
        Img[1]->picture().loadFromFile(EntryPath(TopIndex + 1));
        Img[1]->setEnabled(true);
    }
    // 4.
    if (FollowCursor)
        showSelectedEntry();
}

// Selects the clicked slot and shows it in the large view whether follow mode is on or off. Only
// the steps by key, wheel or button depend on that mode.
void TfrmMain::ImageClick(plat::TImage* sender)
{
    // 1. The slot's number from its name
    const int k = sender->objectName().mid(3).toInt();
    // A name without a number converts to 0 and is refused by the first test. The last one refuses
    // slots past the final entry: with TopIndex 2 and 4 entries, slot 3 would be entry 5.
    if (k < 1 || k > SlotCount || TopIndex + k > ImageCount)
        return;
    // 2.
    showSlotPicture(k);
    // 3.
    setSelection(k);
    ShapeCur->setTop(Img[size_t(k)]->y() - 2);
    ShapeCur1->setTop(Img[size_t(k)]->y() - 1);
    // 4.
    const int e = TopIndex + k;
    // A click can jump over several entries, so both buttons are set from the entry number. With a
    // single entry both are off.
    BtnUp->setEnabled(e >= 2);
    BtnDown->setEnabled(e != ImageCount);
    // 5.
    showEntryNumber(e);
    // 6.
    imgLayer->setSize(Image1->width(), Image1->height());
    setZoomSteps();
    // 7.
    showAudioState(e);
    playAudioComment(e);
}

// Handles the keys that menu shortcuts left over. The values are Windows virtual-key codes, as
// supplied by virtualKeyCode, not Qt key values.
void TfrmMain::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    if (key == 107)
        mnuZoomInClick();
    if (key == 109)
        mnuZoomOutClick();
    // Down and Space obey the button's state, so a key cannot step past the last entry. The next
    // test does the same for Up and Backspace.
    if ((key == 40 || key == 32) && BtnDown->isEnabled())
        BtnDownClick();
    if ((key == 38 || key == 8) && BtnUp->isEnabled())
        BtnUpClick();
    if (key == 116)
        mnuFullScreen1Click();
    // Escape acts only in full screen. Without the style test it would switch full screen on as
    // well.
    if (key == 27 && BorderStyle() == TBorderStyle::bsNone)
        mnuFullScreen1Click();
    if (key == 13)
        showSelectedSlot();
}

// Enter: the selected slot in the main view, As Is. Without a selected entry, nothing.
void TfrmMain::showSelectedSlot()
{
    const int e = TopIndex + CurrentSlot;
    // Covers an empty collection, where TopIndex + CurrentSlot is 1 but ImageCount is 0, and a
    // selection beyond the slots that exist.
    if (e < 1 || e > ImageCount || CurrentSlot > SlotCount)
        return;
    showSlotPicture(CurrentSlot);
    showEntryNumber(e);
    AsIs1Click();
    // Follows AsIs1Click so that the zoom steps are a tenth of the picture's own size, not of a
    // stretched view.
    setZoomSteps();
    imgLayer->setSize(Image1->width(), Image1->height());
}

void TfrmMain::FormMouseWheelDown()
{
    // The test keeps the selection inside the collection. BtnDownClick does not check this itself
    // and would go on past the last entry.
    if (BtnDown->isEnabled())
        BtnDownClick();
}

void TfrmMain::FormMouseWheelUp()
{
    if (BtnUp->isEnabled())
        BtnUpClick();
}

// ---------------------------------------------------------------------------------------

void resetUnit1()
{
    // Puts the variables back to the values they are defined with. Call it only while no main
    // window exists: setting SlotCount to 0 would make a living window lose track of its slots,
    // and the message texts are filled again only by FormCreate.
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
    MsgTitle.clear();
    MsgImage.clear();
    MsgNewCollection.clear();
    MsgAddDelete.clear();
    MsgMinOneImage.clear();
    MsgPressOK.clear();
    MsgRestart.clear();
}
