// The frame dialog: the frame list, the frame file, and laying the frame over the picture.
#include "viewer/FrameDialog.h"

#include "platform/controls/FileDialogs.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/TreeView.h"
#include "platform/graphics/Font.h"
#include "platform/system/Application.h"
#include "platform/system/Files.h"
#include "platform/controls/Menus.h"
#include "settings/SettingsDialog.h"
#include "viewer/MainWindow.h"

#include <QStyle>
#include <array>

TfrmLayer* frmLayer = nullptr;

namespace {

// Key codes that FormKeyDown compares with: 13 for Enter, 27 for Escape.
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;

// The tree's nodes in tree order: the two groups and the frames in each.
struct FrameNode {
    const char* text;
    const char* file; // nullptr for a group
};
// A row's position here is its node index in the tree, which FrameFileOfNode and the text table in
// FormCreate both rely on. Adding or moving a row means changing that table too. Each group must
// stand before its own frames, because createLayout hangs a frame under the last group it met.
const std::array<FrameNode, 13> FrameNodes = {{
    {"Frames", nullptr},
    {"Wooden 1", "Frames/f1.bmp"},
    {"Wooden 2", "Frames/f2.bmp"},
    {"Wooden 3", "Frames/f3.bmp"},
    {"3D", "Frames/f4.bmp"},
    {"New Year", "Frames/f5.bmp"},
    {"Stone", "Frames/f6.bmp"},
    {"Other", nullptr},
    {"Snow", "Frames/o1.bmp"},
    {"Prison", "Frames/o2.bmp"},
    {"Flowers", "Frames/o3.bmp"},
    {"Sun", "Frames/o4.bmp"},
    {"Water", "Frames/o5.bmp"},
}};

// The glyph is scaled to fit 16 by 16 with its proportions kept, so source pictures of other sizes
// can be passed in.
plat::TSpeedButton* flatButton(QWidget* parent, const char* name, const QRect& place, const QString& caption,
                               const QPixmap& glyph)
{
    auto* b = new plat::TSpeedButton(parent, QString::fromLatin1(name));
    b->setGeometry(place);
    b->setGlyph(glyph.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

} // namespace

QString FrameFileOfNode(int node)
{
    // The range test comes first, so an index of -1 or 13 never reaches the array. Nodes 0 and 7
    // are groups with a null file and also give an empty string, while node 8 gives
    // "Frames/o1.bmp".
    if (node < 0 || node >= int(FrameNodes.size()) || !FrameNodes[size_t(node)].file)
        return QString();
    return QString::fromLatin1(FrameNodes[size_t(node)].file);
}

TfrmLayer::TfrmLayer(QWidget* parent) : plat::TForm(parent)
{
    setObjectName(QStringLiteral("frmLayer"));
    // Dialog frame, not resizable, close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Add a frame"));
    setFixedSize(494, 327);
    setFont(plat::toQFont(plat::TFont{}));
    setScreenCenter(true);
    createLayout();
    OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    // Key preview goes with the handler set above: the tree holds the focus, yet Enter and Escape
    // are meant for the form.
    setKeyPreview(true);
}

void TfrmLayer::createLayout()
{
    Label1 = plat::autoSizedLabel(this, "Label1", 8, 4, QStringLiteral("Select image:"));

    TreeView1 = new plat::TTreeView(this, QStringLiteral("TreeView1"));
    TreeView1->setGeometry(2, 23, 151, 270);
    TreeView1->setHotTrack(true);
    TreeView1->setIndentation(19);
    TreeView1->setFont(plat::toQFont(plat::TFont{QStringLiteral("Verdana"), 9}));
    // Parent for the frames that follow; -1 puts a node at the top level. "Frames" is added first
    // and becomes the parent of the next six rows, then "Other" replaces it for the last five.
    int group = -1;
    for (const FrameNode& n : FrameNodes) {
        const int index = TreeView1->addNode(n.file ? group : -1, QString::fromLatin1(n.text));
        if (!n.file)
            group = index;
    }
    TreeView1->collapseAll();
    TreeView1->OnClick = [this] { TreeView1Click(); };

    imgLayer = new plat::TImage(this, QStringLiteral("imgLayer"));
    imgLayer->setGeometry(200, 52, 249, 217);
    imgLayer->setStretch(true);
    imgLayer->setTransparent(true);

    btnExtern = flatButton(this, "btnExtern", QRect(3, 300, 158, 22), QStringLiteral("Load image..."),
                           QPixmap(QStringLiteral(":/glyphs/open.png")));
    btnRemove = flatButton(this, "btnRemove", QRect(168, 300, 129, 22), QStringLiteral("Remove frame"),
                           QPixmap(QStringLiteral(":/glyphs/recdel.png")));
    btnOK = flatButton(this, "btnOK", QRect(408, 300, 79, 22), QStringLiteral("    OK"),
                       style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    connect(btnExtern, &QToolButton::clicked, this, plat::guarded([this] { btnExternClick(); }));
    connect(btnRemove, &QToolButton::clicked, this, plat::guarded([this] { btnRemoveClick(); }));
    connect(btnOK, &QToolButton::clicked, this, plat::guarded([this] { btnOKClick(); }));

    OpenDialog1 = new plat::TOpenPictureDialog(this, QStringLiteral("OpenDialog1"));
    OpenDialog1->Filter = QStringLiteral("Bitmaps (BMP)|*.bmp");
    // btnExternClick reads a single FileName, so only one file may be picked.
    OpenDialog1->MultiSelect = false;

    // The tree is the only control that takes the focus.
    TreeView1->setFocus();
}

void TfrmLayer::FormCreate()
{
    // With a language file, the dialog's texts come from it: the title from the main
    // window's (already translated) frame command, then the label, the two buttons and
    // the thirteen nodes in tree order.
    if (LanguageFile == English)
        return;
    const TLanguageFile file(LanguageFile);
    // Needs frmMain and its menu to exist already, with the menu's caption translated.
    setCaption(frmMain->mnuLayer->Caption());
    Label1->setCaption(file.Text(79, "Select image:"));
    btnExtern->setText(file.Text(80, "Load image..."));
    btnRemove->setText(file.Text(81, "Remove frame"));
    // The position in this table selects the node, not the key. The keys are not in sequence: node
    // 6 takes text 100, while node 7 takes text 88.
    const struct {
        int key;
        const char* def;
    } nodes[] = {{82, "Frames"}, {83, "Wooden 1"}, {84, "Wooden 2"}, {85, "Wooden 3"}, {86, "3D"},
                 {87, "New Year"}, {100, "Stone"}, {88, "Others"}, {89, "Snow"}, {90, "Prison"},
                 {96, "Flowers"}, {107, "Sun"}, {108, "Water"}};
    for (int i = 0; i < int(std::size(nodes)); ++i)
        TreeView1->setNodeText(i, file.Text(nodes[i].key, nodes[i].def));
}

void TfrmLayer::TreeView1Click()
{
    // Clicking a group gives an empty name, and the preview then keeps the frame it had.
    const QString file = FrameFileOfNode(TreeView1->selectedIndex());
    if (file.isEmpty())
        return;
    // The table's paths are relative, so the program's folder is put in front and the current
    // directory plays no part.
    imgLayer->picture().loadFromFile(plat::programDir() + QLatin1Char('/') + file);
}

void TfrmLayer::btnExternClick()
{
    // Cancelling leaves the preview as it was.
    if (OpenDialog1->Execute(this))
        imgLayer->picture().loadFromFile(OpenDialog1->FileName);
}

void TfrmLayer::btnRemoveClick()
{
    // Only the preview is emptied here. The main window keeps its frame until OK hands over the
    // empty picture.
    imgLayer->picture().clear();
}

void TfrmLayer::btnOKClick()
{
    // The main window's overlay takes whatever the preview holds, including nothing after a
    // removal.
    frmMain->imgLayer->picture() = imgLayer->picture();
    frmMain->imgLayer->show();
    // The overlay gets the size Image1 has at this moment, so the frame covers the picture at its
    // current zoom.
    frmMain->imgLayer->setSize(frmMain->Image1->width(), frmMain->Image1->height());
    setModalResult(plat::mrOk);
    Close();
}

void TfrmLayer::FormKeyDown(int& key, Qt::KeyboardModifiers)
{
    // Escape clears the preview as the remove button does and does not call Close; Enter applies
    // the frame and closes, like OK.
    if (key == VK_ESCAPE)
        btnRemoveClick();
    if (key == VK_RETURN)
        btnOKClick();
}
