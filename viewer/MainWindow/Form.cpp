// The main window's creation, layout, menus, tool bar, resizing and the launchers of the other windows.
#include "viewer/MainWindow.h"
#include "viewer/MainWindow/Images.h"
#include "viewer/MainWindow/Slots.h"

#include "effects/EffectsDialog.h"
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
#include "platform/graphics/Font.h"
#include "platform/system/Application.h"
#include "platform/system/Error.h"
#include "platform/system/HelpViewer.h"
#include "settings/SettingsDialog.h"
#include "viewer/AboutBox.h"
#include "viewer/CommentWindow.h"
#include "viewer/FrameDialog.h"

#include <QApplication>
#include <QMenuBar>
#include <QResizeEvent>
#include <QStatusTipEvent>
#include <QWindow>
#include <algorithm>

// The glyphs live in the units' library; a static library must register them itself.
static void initResources() { Q_INIT_RESOURCE(resources); }

namespace {

// Outer size = client area + these allowances: borders 4 on each side, caption 19 and
// menu bar 19 for the sizeable window; only the menu bar without a border.
constexpr int SizeableExtraWidth = 8;
// Borders 4 + 4, caption 19 and menu bar 19 make 46. The bar counts as 19 here whatever its real
// height; code that sizes the real window adds the size hint of the real bar on its own.
constexpr int SizeableExtraHeight = 46;
constexpr int BorderlessExtraWidth = 0;
constexpr int BorderlessExtraHeight = 19;

// Takes the bare name of a glyph, without folder or extension. The picture comes from the
// compiled-in resources, so initResources() must have run first; Qt gives a null pixmap, not an
// error, for a name it cannot find.
QPixmap glyph(const char* name)
{
    return QPixmap(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(name)));
}

// Puts the key before the modifiers, the reverse of QKeyCombination's constructor, so that the
// menu tables below can leave the modifiers out for plain keys.
QKeyCombination key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    return QKeyCombination(mods, k);
}
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

} // namespace

using namespace MainWindowImages;
using namespace MainWindowSlots;

// Layout

TfrmMain::TfrmMain(QWidget* parent) : plat::TForm(parent)
{
    // Must precede the first glyph() call, which is already the window icon a few lines down.
    initResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Gavrel Lumerama 2007"));
    setFont(plat::toQFont(plat::TFont{QStringLiteral("MS Sans Serif"), -11}));
    setFocusPolicy(Qt::StrongFocus);
    setWindowIcon(QIcon(glyph("lumerama")));

    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("Client"));
    ImageList1 = new plat::TImageList(this, QStringLiteral("ImageList1"), 32, 32);
    // The position in ImageNames becomes the index in the list, and the menus refer to it through
    // ImageIndex. The array and the enum must therefore keep the same order and length.
    for (const char* name : ImageNames)
        ImageList1->add(glyph(name));

    // The order of these three calls matters. createMenus attaches the right-click menu to widgets
    // made by createLayout, and createToolBar reads the menu items and their image indexes as well
    // as the bitmap in Image2.
    createLayout();
    createMenus();
    createToolBar();
    // The command groups bind their own menu items and buttons.
    bindEditorCommands();
    bindPictureCommands();
    bindPrintSaveCommands();
    bindSlideShowCommands();

    // The limits are meant as an outer size of 600 x 400. Qt wants the widget's own size, so the
    // allowances come off and the real menu bar is added: 592 wide, and 354 plus the bar's height.
    setMinimumSize(600 - SizeableExtraWidth,
                   400 - SizeableExtraHeight + m_menuBar->sizeHint().height());
    move(203, 111);
    // Gives an outer size of 738 x 581, which setOuterSize turns back into a client area of 730 x
    // 535. FormResize does nothing for this call as long as m_created is not set.
    setOuterSize(730 + SizeableExtraWidth, 535 + SizeableExtraHeight);
}

TfrmMain::~TfrmMain()
{
    // A drag still running leaves the application-wide pointer to the default.
    if (Dragging && QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// Creates the widgets at the positions for a client area of 730 x 535. The status bar and the
// comment label get their places in alignClient, and the strip and the view box are resized in
// FormResize, so a number changed here usually has a counterpart there.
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

    // Two outlines around the selected slot. The inner one is inset by one pixel on each side (7
    // against 6, and 147 against 149), and selectSlot keeps this offset when it moves them.
    ShapeCur = new plat::TShape(Panel1, QStringLiteral("ShapeCur"));
    ShapeCur->setGeometry(6, 6, 149, 149);
    ShapeCur->setPenColor(plat::clGreen);
    ShapeCur->hide();
    ShapeCur1 = new plat::TShape(Panel1, QStringLiteral("ShapeCur1"));
    ShapeCur1->setGeometry(7, 7, 147, 147);
    ShapeCur1->setPenColor(plat::clMoneyGreen);
    ShapeCur1->hide();

    BtnDown = new plat::TSpeedButton(Client, QStringLiteral("BtnDown"));
    // The panel's height plus its top, 451 + 32 = 483, so the button touches the panel's lower
    // edge. FormResize repeats this sum with the current height.
    BtnDown->setGeometry(2, 451 + 32, 161, 16);
    BtnDown->setGlyph(glyph("down"));
    plat::setHint(BtnDown, QStringLiteral("Key Down or Space"));
    BtnDown->setEnabled(false);
    connect(BtnDown, &QToolButton::clicked, this, plat::guarded([this] { BtnDownClick(); }));

    // Under the view box once the window is laid out.
    bitUndo = new plat::TImage(Client, QStringLiteral("bitUndo"));
    bitUndo->setGeometry(568, 32, 33, 33);
    // Hidden because it serves as storage: mnuUndoClick writes the picture held here back to the
    // entry's file.
    bitUndo->hide();
    Image2 = new plat::TImage(Client, QStringLiteral("Image2"));
    Image2->setGeometry(656, 48, 25, 25);
    Image2->picture().setGraphic(nullptr);
    Image3 = new plat::TImage(Client, QStringLiteral("Image3"));
    Image3->setGeometry(656, 80, 25, 25);
    // The record and stop glyphs as bitmaps; their transparent pixels turn black, the
    // colour the button leaves out.
    {
        // createToolBar takes the glyph of btnRec from Image2, so this picture has to be in place
        // before the tool bar is built.
        plat::Bitmap rec = plat::Bitmap::fromImage(glyph("record").toImage());
        Image2->picture().assign(&rec);
        plat::Bitmap stop = plat::Bitmap::fromImage(glyph("stop").toImage());
        Image3->picture().assign(&stop);
    }

    BordShape = new plat::TScrollBox(Client, QStringLiteral("BordShape"));
    // The width is 730 - 176 + 8 = 562, the same as FormResize gets from an outer width of 738.
    // With the left edge at 168 the box ends at 730, the right edge of the client area.
    BordShape->setGeometry(168, 48, 730 - 176 + SizeableExtraWidth, 451);
    BordShape->setColor(plat::clWhite);

    // A child of the scroll box's contents, not of the box itself, so its coordinates are those of
    // the scrolled surface and a picture larger than the box can be scrolled.
    Image1 = new plat::TImage(BordShape->contents(), QStringLiteral("Image1"));
    Image1->move(0, 0);
    Image1->setAutoSize(true);
    Image1->setCenter(true);
    Image1->OnMouseDown = [this](Qt::MouseButton b, int x, int y) { Image1MouseDown(b, x, y); };
    Image1->OnMouseMove = [this](int x, int y) { Image1MouseMove(x, y); };
    Image1->OnMouseUp = [this](Qt::MouseButton b, int x, int y) { Image1MouseUp(b, x, y); };

    // Made after Image1 on the same parent, so Qt stacks it above Image1. While visible it
    // receives the mouse in place of the picture below, which is why it has mouse handlers of its
    // own.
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
    LabelComent->setFont(plat::toQFont(plat::TFont{QStringLiteral("Verdana"), -13}));

    // Panel 0 takes the status tips that event() receives, and panel 1 the position text such as
    // "Image: 3 / 12" that mnuUndoClick writes. The order of the addPanel calls fixes these
    // indexes.
    StatusBar = new plat::TStatusBar(Client, QStringLiteral("StatusBar"));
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

// Builds three separate trees: the menu bar, the drop-down of the View button and the right-click
// menu. A command found in several trees has a separate item object in each, so its enabled state,
// image and handler are set once per object. Items without a handler here get one from the
// bind...Commands methods, which the constructor calls after this one.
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
    // The new object is not kept: the parent handed to the constructor is its only link to the
    // menu.
    auto sep = [](TMenuItem* parent) { new TMenuItem(parent, TMenuItem::Separator, QString()); };
    // Assigns the single OnClick of an item, so a second bind for the same item would replace the
    // first handler, not add to it.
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
    // A submenu, so it carries no shortcut. The tool bar's View button is linked to this item as
    // well, but opens ImgStyle as its drop-down.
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
    // Repeats the entries of mnuImgView with the same keys. A shortcut changed in one tree has to
    // be changed in the other two for them to go on showing the same key.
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
    // These items do not follow their counterparts in the menu bar. Code that switches a command
    // must switch both, as mnuUndoClick does with mnuUndo and mnuUndo1.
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

    // A right click goes to the topmost widget under the pointer: the frame layer when shown, else
    // the picture, else the bare box around it. All three get the same menu, so it opens anywhere
    // in the view.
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
        {mnuPlay, imPlay}, {mnuRec, imRecord}, {mnurecdel, imRecDel},
        {mnuZoomOut1, imZoomOut}, {mnuZoomIn1, imZoomIn}, {mnuImgView1, imView},
        {mnuEffects1, imEffects}, {mnuLayer1, imFrame}, {mnuUndo1, imUndo},
        {RotateLeft2, imRotateLeft}, {RotateRight1, imRotateRight}, {AddDeleteimage1, imAdd}};
    // Has to happen before createToolBar, because each button copies the image index of its menu
    // item at the moment it is made.
    for (const auto& [menuItem, index] : images)
        menuItem->setImageIndex(index, ImageList1);

    // Handlers
    bind(mnuOpen, [this] { mnuOpenClick(); });
    bind(Exit1, [this] { Exit1Click(); });
    bind(mnuZoomIn, [this] { mnuZoomInClick(); });
    bind(mnuZoomOut, [this] { mnuZoomOutClick(); });
    bind(mnuOriginalSize, [this] { mnuOriginalSizeClick(); });
    bind(AsIs1, [this] { AsIs1Click(); });
    bind(Proportional2, [this] { Proportional2Click(); });
    bind(Stretch1, [this] { Stretch1Click(); });
    bind(mnuFullScreen1, [this] { mnuFullScreen1Click(); });
    bind(mnuFollows, [this] { mnuFollowsClick(); });
    bind(mnuComments, [this] { mnuCommentsClick(); });
    bind(mnuSettings, [this] { mnuSettingsClick(); });
    bind(mnuHelp1, [this] { mnuHelp1Click(); });
    bind(mnuOnline, [this] { mnuOnlineClick(); });
    bind(mnuAbout, [this] { mnuAboutClick(); });
    // From here on come the items of the drop-down and then those of the right-click menu. Each
    // has a handler method of its own, so binding the menu bar's item alone would leave its twins
    // without an action.
    bind(mnuAsIs, [this] { mnuAsIsClick(); });
    bind(Proportional1, [this] { Proportional1Click(); });
    bind(Stretch3, [this] { Stretch3Click(); });
    bind(mnuFullScreen2, [this] { mnuFullScreen2Click(); });
    bind(mnuZoomIn1, [this] { mnuZoomIn1Click(); });
    bind(mnuZoomOut1, [this] { mnuZoomOut1Click(); });
    bind(mnuOriginalSize1, [this] { mnuOriginalSize1Click(); });
    bind(AsIs2, [this] { AsIs2Click(); });
    bind(Proportional3, [this] { Proportional3Click(); });
    bind(Stretch2, [this] { Stretch2Click(); });
    bind(mnuFullScreen3, [this] { mnuFullScreen3Click(); });

    // Taken once the menus are filled. Until then m_menuBar is not usable, which is why
    // setOuterSize and alignClient test it and count a missing bar as height 0.
    m_menuBar = MainMenu1->menuBar();
}

void TfrmMain::createToolBar()
{
    using plat::TToolButton;
    using plat::TToolButtonStyle;
    ToolBar1 = new plat::TToolBar(Client, QStringLiteral("ToolBar1"), 40, 38);
    ToolBar1->setGeometry(171, 2, 734, 40);

    // Makes one button from its menu item and appends it, so the order of the calls below is the
    // order on the bar. The hint is passed separately since not every menu item has the text
    // wanted here.
    auto button = [this](const char* name, const QString& hint, plat::TMenuItem* item,
                         TToolButtonStyle style = TToolButtonStyle::tbsButton, int width = 0) {
        auto* b = new TToolButton(ToolBar1, QLatin1String(name), style);
        plat::setHint(b, hint);
        b->setMenuItem(item);
        // The index is read from the item once, now. A null item is allowed and gives a button
        // without an image.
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
    // The one button here with an OnClick of its own besides its menu item, as it has a checked
    // state to handle. FormCreate starts the follow mode switched off.
    btnFollow = button("btnFollow", QStringLiteral("Main Image follows the Up and Down events"),
                       mnuFollows, TToolButtonStyle::tbsCheck);
    btnFollow->setCaption(QStringLiteral("&Main image follows cursor"));
    btnFollow->OnClick = [this] { btnFollowClick(); };
    // Wider than the others, 53, to hold the caption and the drop-down arrow. Its item mnuImgView
    // is a submenu without a handler in createMenus; the choices come from ImgStyle.
    btnImgView = button("btnImgView", QStringLiteral("Change view mode"), mnuImgView,
                        TToolButtonStyle::tbsDropDown, 53);
    btnImgView->setCaption(QStringLiteral("View"));
    btnImgView->setDropdownMenu(ImgStyle);
    ToolBar1->addSeparator(8);
    // Linked to mnuHelp1, so it carries the help image and belongs to the help command, not to
    // mnuAbout. Its hint is empty.
    btnAbout = button("btnAbout", QString(), mnuHelp1);

    // Buttons and menu items are switched separately, so the start state set in createMenus is
    // repeated for the buttons. FormCreate adds btnEffect, which is not in this list.
    for (TToolButton* b : {btnAdd, btnPrint, btnSlideShow, btnLeft, btnRight, btnLayer, butUndo,
                           btnImgView})
        b->setEnabled(false);

    pnButtons = new plat::TPanel(Client, QStringLiteral("pnButtons"));
    // Wide enough for three 22-pixel buttons spaced 24 apart: they start at 42, 66 and 90, and the
    // last ends at 112, which leaves 4 pixels at the right and 42 free at the left.
    pnButtons->resize(116, 38);
    ToolBar1->alignRight(pnButtons);
    btnPlay = new plat::TSpeedButton(pnButtons, QStringLiteral("btnPlay"));
    btnPlay->setGeometry(42, 8, 22, 22);
    btnPlay->setGlyph(glyph("play"));
    btnRec = new plat::TSpeedButton(pnButtons, QStringLiteral("btnRec"));
    btnRec->setGeometry(66, 8, 22, 22);
    // Uses the bitmap prepared in createLayout instead of glyph(), because there the transparent
    // pixels have already become the black that the button leaves out.
    btnRec->setGlyph(Image2->picture().bitmap());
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
    // Calculated from the client area with fixed allowances, not asked from the window system, so
    // the layout does not depend on the real frame. A client width of 730 gives 738 with a border
    // and 730 without.
    return Client->width()
        + (m_borderStyle == TBorderStyle::bsNone ? BorderlessExtraWidth : SizeableExtraWidth);
}

// Client lies below the real menu bar, so the bar's 19 comes in through the allowance alone. A
// client height of 535 gives 581 with a border and 554 without. Client must be up to date, so
// alignClient has to run first after a resize.
int TfrmMain::outerHeight() const
{
    return Client->height()
        + (m_borderStyle == TBorderStyle::bsNone ? BorderlessExtraHeight : SizeableExtraHeight);
}

// The inverse of outerWidth and outerHeight for the current border style: 738 x 581 with a border
// gives a client area of 730 x 535. Set the style first, then the size, or the wrong allowances
// are taken off.
void TfrmMain::setOuterSize(int width, int height)
{
    const bool none = m_borderStyle == TBorderStyle::bsNone;
    const int clientW = width - (none ? BorderlessExtraWidth : SizeableExtraWidth);
    const int clientH = height - (none ? BorderlessExtraHeight : SizeableExtraHeight);
    const int barH = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    // The widget's own height includes the menu bar, since the bar is a child placed inside it, so
    // its real height is added to that of the client area.
    resize(clientW, clientH + barH);
    // A hidden window gets its resize event when shown; the client area is placed now.
    alignClient();
}

// Changes the frame only and leaves the size to the caller. An unchanged style returns at once and
// spares a layout pass, which would also move the selection back to slot 1.
void TfrmMain::setBorderStyle(TBorderStyle style)
{
    if (m_borderStyle == style)
        return;
    // Stored before the flag is changed, because a resize event caused by the change reads it in
    // resizeEvent, outerWidth and outerHeight.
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

// Places what depends on the window's size alone: the menu bar on top, Client in the rest, and the
// label and status bar at its bottom. FormResize works from Client's size, so this has to come
// before it.
void TfrmMain::alignClient()
{
    const int barH = m_menuBar ? m_menuBar->sizeHint().height() : 0;
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, width(), barH);
    // A window lower than its menu bar would give a negative height; it is held at 0.
    Client->setGeometry(0, barH, width(), std::max(0, height() - barH));
    const int cw = Client->width(), ch = Client->height();
    StatusBar->setGeometry(0, ch - 17, cw, 17);
    // The label sits directly on the 17-pixel status bar. With a client height of 535 the status
    // bar starts at 518 and the label at 499, which is also where BtnDown ends (483 + 16).
    LabelComent->setGeometry(0, ch - 17 - 19, cw, 19);
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    plat::TForm::resizeEvent(event);
    // Before FormResize, which reads the outer size through Client and would otherwise lay out for
    // the previous size.
    alignClient();
    plat::guard([this] { FormResize(); });
    // A window manager may resize a window without border later; keep the box over it.
    if (m_borderStyle == TBorderStyle::bsNone)
        plat::guard([this] {
            // FormResize has just given the box its place beside the strip, so the full-screen
            // placement is restored here. The proportional and stretched modes depend on the box's
            // size and are applied again; with neither set, the picture is left as it is.
            placeFullScreenBox();
            if (ViewProportional)
                Proportional2Click();
            else if (ViewStretch)
                Stretch1Click();
        });
}

bool TfrmMain::event(QEvent* event)
{
    // Qt sends status tips up from the menus and widgets, with an empty tip to clear the text.
    // StatusBar is tested because events can arrive before createLayout has made it. Returning
    // true ends the handling here.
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
    // The number k counts positions in the strip from 1, not entries: the slot shows entry
    // TopIndex + k. The caller stores the pointer in Img[k].
    auto* slot = new plat::TImage(Panel1, QStringLiteral("Img%1").arg(k));
    slot->setGeometry(SlotLeft, slotTop(k), SlotSize, SlotSize);
    slot->setStretch(true);
    slot->setProportional(true);
    slot->setCenter(true);
    // A new slot has no entry yet, so it takes no clicks until one is put in.
    slot->setEnabled(false);
    plat::setHint(slot, QString());
    // The handler captures the slot it belongs to. It is stored in that slot and goes with it when
    // FormResize deletes the slot.
    slot->OnClick = [this, slot] { ImageClick(slot); };
    // Qt does not show a child added to a parent that is already visible, and FormResize adds
    // slots while the window is open.
    slot->show();
    return slot;
}

// Moves the selection and both outlines to slot k, between 1 and SlotCount. It neither loads a
// picture nor makes the outlines visible; the caller has to update the main view itself.
void TfrmMain::selectSlot(int k)
{
    setSelection(k);
    ShapeCur->setTop(slotTop(k) - 2);
    ShapeCur1->setTop(slotTop(k) - 1);
}

// The second stage of the start-up, after the constructor: texts, start states and the first
// slots. It is meant to run once, as it fills Img without freeing what is there.
void TfrmMain::FormCreate()
{
    // Collection files may be dropped on the window.
    setAcceptDrops(true);
    // The message texts in English.
    MsgTitle = QStringLiteral("Gavrel Lumerama 2007");
    MsgImage = QStringLiteral("Image: ");
    MsgNewCollection = QStringLiteral("Create New Collection...");
    MsgAddDelete = QStringLiteral("Add / Delete Image...");
    MsgMinOneImage = QStringLiteral("Collection must contains as minimum one image");
    MsgPressOK = QStringLiteral("Press OK after closing external program");
    MsgRestart = QStringLiteral("You need to restart program to apply language change");
    // Slot 1 selected, the follow mode off.
    selectSlot(1);
    FollowCursor = false;
    mnuFollows->setChecked(false);
    // What needs a collection stays disabled until one is open.
    btnEffect->setEnabled(false);
    btnAdd->setEnabled(false);
    // Turns off the whole Image menu through its top item, including entries such as mnuEffects
    // that createMenus left enabled.
    mnuImage->setEnabled(false);
    // The preview panel, 130 pixels shorter than the window, and its slots.
    Panel1->resize(Panel1->width(), outerHeight() - 130);
    // One slot for each full 130 pixels of panel height: 451 / 130 gives 3, before the limits are
    // applied. The lower limit keeps a few slots in a very low window, and the upper one keeps k
    // within the Img table.
    SlotCount = std::min(SlotTable, std::max(MinSlotCount, Panel1->height() / 130));
    for (int k = 1; k <= SlotCount; ++k)
        Img[size_t(k)] = createSlot(k);
    // Set last: from here on FormResize does its full pass, which needs the slots and SlotCount.
    m_created = true;
}

// The full layout pass, run for each resize and each change of border style. It goes from geometry
// to selection, main view, number of slots, slot contents and finally buttons and zoom. TopIndex
// is left alone, so the strip keeps its first entry.
void TfrmMain::FormResize()
{
    if (!m_created)
        return;
    // The strip and the view box follow the window's size.
    Panel1->resize(Panel1->width(), std::max(0, outerHeight() - 130));
    // The 130 taken off the outer height are the 46 of the frame, 32 above the panel, 16 for this
    // button, 19 for the label and 17 for the status bar. An outer height of 581 gives a panel of
    // 451 and the button at 483.
    BtnDown->move(BtnDown->x(), Panel1->height() + 32);
    // The 176 are the box's left edge at 168 plus the 8 of the borders, so with a border the box
    // reaches the right edge of the client area.
    BordShape->resize(outerWidth() - 176, Panel1->height());
    // No effect while Image1 sizes itself to its picture.
    Image1->setHeight(Panel1->height());
    Image1->setWidth(outerWidth() - 176);
    // Each pass returns the selection to slot 1, so the current entry becomes TopIndex + 1: with
    // TopIndex 4, entry 5. The lines below bring the main view and the texts into step with that.
    selectSlot(1);
    // Slot 1's entry in the main view; also the comment, the path and the audio state of the entry shown.
    if (!CollectionFile.isEmpty() && ImageCount > 0) {
        // Runs before the slots are reloaded further down, so the main view takes the picture that
        // slot 1 holds at this moment.
        Image1->picture() = Img[1]->picture();
        showEntryNumber(TopIndex + 1);
        LabelComent->setCaption(EntryComment(TopIndex + 1));
        setCommentWindowText(EntryComment(TopIndex + 1));
        showAudioState(TopIndex + 1);
    }
    // As many slots as the panel has room for.
    FOldSlotCount = SlotCount;
    // The old count is saved first because both loops compare against it. Going from 3 to 5
    // creates slots 4 and 5, going from 5 to 3 deletes them, and with an equal count neither loop
    // runs.
    SlotCount = std::min(SlotTable, std::max(MinSlotCount, Panel1->height() / 130));
    for (int k = FOldSlotCount + 1; k <= SlotCount; ++k)
        Img[size_t(k)] = createSlot(k);
    for (int k = SlotCount + 1; k <= FOldSlotCount; ++k) {
        delete Img[size_t(k)];
        // Code that looks up a slot tests the pointer for null, as selectedPictureSlot does, so a
        // deleted slot must not leave its old address in the table.
        Img[size_t(k)] = nullptr;
    }
    // Every slot reloads its entry's picture; slots past the last entry are emptied. A
    // picture that cannot be loaded leaves its slot empty, and the pass goes on; the
    // errors are reported at its end.
    plat::ErrorList failures;
    // With 5 entries, TopIndex 3 and 4 slots, slots 1 and 2 get entries 4 and 5, and slots 3 and 4
    // are emptied.
    for (int k = 1; k <= SlotCount; ++k) {
        plat::TImage* slot = Img[size_t(k)];
        const int e = TopIndex + k;
        if (e <= ImageCount) {
            enterSlot(k, failures);
        } else {
            slot->picture().clear();
            // The hint is more than a tip: RotateSelected and mnuExtClick copy it into the comment
            // label, so the text of an earlier entry must not remain.
            plat::setHint(slot, QString());
            slot->setEnabled(false);
        }
    }
    // The step buttons.
    BtnDown->setEnabled(TopIndex + 1 < ImageCount);
    // BtnUp is only switched off here; with TopIndex above 0 it keeps its state. BtnDown is worked
    // out anew: with 5 entries it is on at TopIndex 3 and off at 4, when slot 1 shows the last
    // one.
    if (TopIndex == 0)
        BtnUp->setEnabled(false);
    // The frame and the zoom steps follow the main picture.
    imgLayer->setSize(Image1->width(), Image1->height());
    // Comes after the main picture is set, as does the frame's size above, since Image1 takes its
    // size from its picture.
    setZoomSteps();
    // Last on purpose: a picture that failed to load is reported only after the buttons, the frame
    // and the zoom steps are in order. The callers in the resize and border code run this pass
    // inside plat::guard.
    failures.raise();
}

// Launchers

void TfrmMain::mnuSettingsClick()
{
    // The font preview shows the comment now displayed, or a fixed text when there is none, so
    // that there is something to see. It is set before ShowModal, which returns only once the
    // dialog is closed.
    frmSettings->lblCurFont->setCaption(LabelComent->Caption().isEmpty() ? QStringLiteral("Font Preview")
                                                                       : LabelComent->Caption());
    frmSettings->ShowModal();
}

void TfrmMain::mnuAboutClick() { frmAbout->ShowModal(); }

void TfrmMain::Exit1Click() { Close(); }

void TfrmMain::mnuHelp1Click() { plat::showHelpContents(plat::Application::instance().HelpFile); }

void TfrmMain::mnuOnlineClick() { OpenMakerWebPage(); }

void TfrmMain::setCommentWindowText(const QString& text)
{
    // The layout pass calls this too, possibly before the comment window has been created, so a
    // null pointer is simply passed over.
    if (frmComments)
        frmComments->LabelComments->setCaption(text);
}

void TfrmMain::mnuCommentsClick()
{
    // The text is brought up to date before the window is shown, so it opens with the comment of
    // the entry in the main view.
    frmComments->LabelComments->setCaption(LabelComent->Caption());
    // The same command shows and hides. Unlike the settings and about boxes, this window opens
    // with show(), so the main window stays usable beside it and setCommentWindowText keeps its
    // text current.
    if (frmComments->isVisible())
        frmComments->Close();
    else
        frmComments->show();
}
