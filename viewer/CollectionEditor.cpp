// The collection editor: its list of pictures and comments, Find, and writing the collection file.
#include "viewer/CollectionEditor.h"

#include "platform/controls/Edit.h"
#include "platform/controls/FileDialogs.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Image.h"
#include "platform/controls/Menus.h"
#include "platform/controls/Panel.h"
#include "platform/controls/Shape.h"
#include "platform/controls/SpeedButton.h"
#include "platform/controls/ValueListEditor.h"
#include "platform/graphics/Font.h"
#include "platform/system/Application.h"
#include "platform/system/Dialogs.h"
#include "platform/system/DisplayText.h"
#include "platform/system/Files.h"
#include "viewer/MainWindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

// Null until assigned; the constructor does not set it.
TfrmNewCollection* frmNewCollection = nullptr;

// Set to true in this file just before mnuOpen is clicked by code, when CollectionFile is already
// meant to name the collection. Leaving through btnCloseClick() clears it.
bool SkipOpenDialog = false;
// Read by btnOKClick(): true asks for a file name through SaveDialog, false writes over
// CollectionFile.
bool NewCollectionMode = false;

namespace {

// Compared with the result of plat::virtualKeyCode(), not with Qt::Key values.
constexpr int VK_RETURN = 13;
constexpr int VK_ESCAPE = 27;

// Outer size = client area + a border of 4 on each side and a caption of 19.
constexpr int ExtraWidth = 8;
// The caption and two borders: 19 + 4 + 4 = 27.
constexpr int ExtraHeight = 27;

// Makes a push button with an icon from the resources; glyph is the file name without its
// extension. Without a caption the button shows the icon alone, as the two arrow buttons do. The
// caller connects the click.
plat::TSpeedButton* speedButton(QWidget* parent, const char* name, QRect geometry, const char* glyph,
                                const QString& caption = QString())
{
    auto* b = new plat::TSpeedButton(parent, QLatin1String(name));
    b->setGeometry(geometry);
    b->setCheckable(false);
    b->setIcon(QIcon(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(glyph))));
    b->setIconSize(QSize(16, 16));
    if (!caption.isEmpty()) {
        b->setText(caption);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return b;
}

} // namespace

TfrmNewCollection::TfrmNewCollection(QWidget* parent) : plat::TForm(parent)
{
    setObjectName(QStringLiteral("frmNewCollection"));
    setScreenCenter(true);
    // Sizeable, can be maximised but not minimised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Create New Collection..."));
    setFont(plat::toQFont(plat::TFont{}));
    // The limit is meant as an outer size of 600 x 400, which leaves a client area of 592 x 373.
    setMinimumSize(600 - ExtraWidth, 400 - ExtraHeight);
    resize(697, 508);
    // FormResize() uses the controls made here, so they must exist before the first resize event.
    // Qt holds that event back while the window is hidden.
    createLayout();
    // Key preview: the form sees the keys of its controls first, the list's cell editor
    // (made while typing) included.
    qApp->installEventFilter(this);
}

TfrmNewCollection::~TfrmNewCollection()
{
    // Ends the filtering before the base class and the child controls are destroyed, so no
    // application event reaches a half-destroyed form.
    qApp->removeEventFilter(this);
}

// The positions are starting values. FormResize() replaces those that depend on the window size,
// but reads back the sizes of GroupBox1, btnGo and BtnPanel, so changing these here also moves the
// later layout.
void TfrmNewCollection::createLayout()
{
    ValueListEditor1 = new plat::TValueListEditor(this, QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setGeometry(0, 0, 417, 300);
    ValueListEditor1->setTitleCaptions(QStringLiteral("File Name"), QStringLiteral("Comment"));
    ValueListEditor1->setKeyColumnWidth(226);
    ValueListEditor1->OnClick = [this] { ValueListEditor1Click(); };

    Shape1 = new plat::TShape(this, QStringLiteral("Shape1"));
    Shape1->setGeometry(421, 5, 175, 175);
    ImgPreview = new plat::TImage(this, QStringLiteral("ImgPreview"));
    // Lies inside Shape1 with a margin of 3 on each side: 421 + 3 = 424, 5 + 3 = 8 and 175 - 6 =
    // 169. FormResize() keeps the same offset.
    ImgPreview->setGeometry(424, 8, 169, 169);
    ImgPreview->setCenter(true);
    ImgPreview->setStretch(true);
    ImgPreview->setProportional(true);

    BtnPanel = new plat::TPanel(this, QStringLiteral("BtnPanel"));
    BtnPanel->setGeometry(420, 181, 180, 172);
    BtnUp = speedButton(BtnPanel, "BtnUp", {1, 19, 32, 22}, "up");
    // Starts disabled, like btnDel, as the list has no picture yet; btnAddClick() enables both.
    BtnUp->setEnabled(false);
    btnDown = speedButton(BtnPanel, "btnDown", {1, 43, 32, 22}, "down");
    btnAdd = speedButton(BtnPanel, "btnAdd", {1, 83, 81, 22}, "add", QStringLiteral("&Add..."));
    btnDel = speedButton(BtnPanel, "btnDel", {1, 107, 81, 22}, "recdel", QStringLiteral("&Delete"));
    btnDel->setEnabled(false);
    btnClose = speedButton(BtnPanel, "btnClose", {1, 147, 81, 22}, "exit", QStringLiteral("Close"));
    btnOK = speedButton(BtnPanel, "btnOK", {97, 147, 81, 22}, "open", QStringLiteral("&OK"));

    GroupBox1 = new plat::TGroupBox(this, QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(0, 459, 425, 49);
    GroupBox1->setTitle(QStringLiteral("Find"));
    Edit1 = new plat::TEdit(GroupBox1, QStringLiteral("Edit1"));
    Edit1->setGeometry(8, 16, 313, 21);
    btnGo = speedButton(GroupBox1, "btnGo", {328, 16, 81, 22}, "zoomin", QStringLiteral("&Find"));

    connect(btnAdd, &QToolButton::clicked, this, plat::guarded([this] { btnAddClick(); }));
    connect(btnDel, &QToolButton::clicked, this, plat::guarded([this] { btnDelClick(); }));
    connect(BtnUp, &QToolButton::clicked, this, plat::guarded([this] { BtnUpClick(); }));
    connect(btnDown, &QToolButton::clicked, this, plat::guarded([this] { btnDownClick(); }));
    connect(btnGo, &QToolButton::clicked, this, plat::guarded([this] { btnGoClick(); }));
    connect(btnOK, &QToolButton::clicked, this, plat::guarded([this] { btnOKClick(); }));
    connect(btnClose, &QToolButton::clicked, this, plat::guarded([this] { btnCloseClick(); }));

    OpenPicture = new plat::TOpenPictureDialog(this, QStringLiteral("OpenPicture"));
    // Pairs of description and patterns, separated by "|"; a semicolon separates the patterns of
    // one pair.
    OpenPicture->Filter = QStringLiteral(
        "All (*.jpg;*.jpeg;*.bmp)|*.jpg;*.jpeg;*.bmp|JPEG Image File (*.jpg)|*.jpg|"
        "JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp");
    SaveDialog = new plat::TSaveDialog(this, QStringLiteral("SaveDialog"));
    SaveDialog->Filter = QStringLiteral("Gavrel Lumerama Files (*.GLR)|*.glr");
    // The extension of the only filter, so that a name typed without one can be opened.
    SaveDialog->DefaultExt = QStringLiteral(".glr");
}

// ---------------------------------------------------------------------------------------
// Command-line open

void TfrmNewCollection::FormCreate()
{
    // Without an argument nothing happens, and frmMain is not touched.
    if (!plat::ParamStr(1).isEmpty()) {
        QStringList params;
        // A path with spaces that was not quoted arrives in pieces. Joining them restores it: "My"
        // and "Pictures.glr" give "My Pictures.glr".
        for (int i = 1; i <= plat::ParamCount(); ++i)
            params << plat::ParamStr(i);
        CollectionFile = params.join(QLatin1Char(' '));
        SkipOpenDialog = true;
        // frmMain must exist by now, and both CollectionFile and SkipOpenDialog must be set before
        // the click that relies on them.
        frmMain->mnuOpen->Click();
    }
}

// ---------------------------------------------------------------------------------------
// Editing the list

void TfrmNewCollection::previewRow(int row)
{
    // Rows count from 1. For a blank key the previous picture stays in the preview.
    const QString path = ValueListEditor1->Keys(row);
    if (!path.isEmpty())
        ImgPreview->picture().loadFromFile(path);
}

// Also called by btnDelClick() to show the row that took the deleted one's place.
void TfrmNewCollection::ValueListEditor1Click() { previewRow(ValueListEditor1->Row()); }

void TfrmNewCollection::btnAddClick()
{
    if (OpenPicture->Execute(this)) {
        // Every chosen file gets its own row, also one already listed.
        for (const QString& file : OpenPicture->Files)
            ValueListEditor1->InsertRow(file, QString(), true);
    }
    // An empty key in row 1 is the sign of an empty list; btnOKClick() and FormActivate() use the
    // same test.
    if (!ValueListEditor1->Keys(1).isEmpty()) {
        previewRow(1);
        btnDel->setEnabled(true);
    }
    // Enabled without regard to the current row. BtnUpClick() and btnDownClick() check the limits
    // themselves and disable their button at the end of the list.
    BtnUp->setEnabled(true);
    btnDown->setEnabled(true);
}

void TfrmNewCollection::btnDelClick()
{
    // The last remaining row is cleared instead of deleted. No picture is left then, so the
    // preview is emptied too, which previewRow() would not do for a blank key.
    if (ValueListEditor1->Count() <= 1) {
        ValueListEditor1->Clear();
        ImgPreview->picture().clear();
        btnDel->setEnabled(false);
        return;
    }
    // The row that followed becomes current (or the new last row).
    ValueListEditor1->DeleteRow(ValueListEditor1->Row());
    ValueListEditor1Click();
}

void TfrmNewCollection::BtnUpClick()
{
    const int r = ValueListEditor1->Row();
    // Already at the top: nothing moves, and the button goes grey on this click, not on the one
    // that brought the row here.
    if (r <= 1) {
        BtnUp->setEnabled(false);
        return;
    }
    // The swap comes before setRow(), so that the preview reads the moved row's key at its new
    // place. From row 3, rows 2 and 3 change places and row 2 becomes current.
    ValueListEditor1->ExchangeRows(r - 1, r);
    // After a move up there is at least one row below, so moving down is possible again.
    btnDown->setEnabled(true);
    // The moved row becomes current; the list reports it and the preview follows.
    ValueListEditor1->setRow(r - 1);
}

void TfrmNewCollection::btnDownClick()
{
    const int r = ValueListEditor1->Row();
    // Rows run from 1 to Count(), so the last row has no neighbour to change places with.
    if (r >= ValueListEditor1->Count()) {
        btnDown->setEnabled(false);
        return;
    }
    // With three rows and row 2 current, rows 2 and 3 are swapped and row 3 becomes current. The
    // next click finds 3 >= 3 and disables the button.
    ValueListEditor1->ExchangeRows(r, r + 1);
    BtnUp->setEnabled(true);
    ValueListEditor1->setRow(r + 1);
}

// Searches the comments, not the file names, and ignores case by lowering both sides with the same
// locale. A hit becomes the current row, so another click goes on from there: with row 2 of 5
// current, rows 3 to 5 are tried. Without a hit the current row stays.
void TfrmNewCollection::btnGoClick()
{
    const QLocale locale;
    const int r = ValueListEditor1->Row();
    const int n = ValueListEditor1->Count();
    const QString t = locale.toLower(Edit1->Text());
    if (t.isEmpty())
        return;
    // Only the rows below the current one, without wrapping around. A comment is
    // compared as the list shows it (bytes of a Windows-1252 collection as their
    // characters).
    for (int i = r + 1; i <= n; ++i) {
        if (locale.toLower(plat::displayText(ValueListEditor1->Values(i))).contains(t)) {
            ValueListEditor1->setRow(i);
            // The focus leaves Edit1, so in FormKeyDown() Return now means OK and no longer Find.
            ValueListEditor1->setFocus();
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------
// Writing

bool TfrmNewCollection::listFitsLineForm()
{
    // A field ends at "^", a line at LF and the file at Ctrl+Z: none of them may be inside.
    const auto unfit = [](const QString& text) -> QString {
        if (text.contains(QLatin1Char('^')))
            return QStringLiteral("\"^\"");
        if (text.contains(QLatin1Char('\n')))
            return QStringLiteral("a line break");
        if (text.contains(QChar(26)))
            return QStringLiteral("the character Ctrl+Z");
        // An empty result means that the text fits.
        return QString();
    };
    for (int row = 1; row <= ValueListEditor1->Count(); ++row) {
        // Each text is paired with the word that names it in the message.
        for (const auto& [field, text] : {std::pair{"path", ValueListEditor1->Keys(row)},
                                          std::pair{"comment", ValueListEditor1->Values(row)}}) {
            const QString what = unfit(text);
            if (what.isEmpty())
                continue;
            // arg(row) fills %1, then the two-text arg() fills %2 and %3 together, as in: Row 4
            // cannot be written: its comment holds "^".
            plat::dialogs().showMessage(
                this, QStringLiteral("Row %1 cannot be written: its %2 holds %3, which a collection "
                                     "file cannot keep. Please change it.")
                          .arg(row)
                          .arg(QLatin1String(field), what));
            return false;
        }
    }
    return true;
}

// Does not check the texts itself; btnOKClick() calls listFitsLineForm() first, because a
// separator inside a text would break the line form.
void TfrmNewCollection::writeList(const QString& fileName)
{
    // One line per row: path "^" comment "^" CR LF. Texts read from a collection keep
    // their bytes; typed text is UTF-8.
    QByteArray text;
    for (int row = 1; row <= ValueListEditor1->Count(); ++row) {
        // The key "a.jpg" with the comment "Sea" becomes a.jpg^Sea^ and a line end. An empty
        // comment still gets its separator: a.jpg^^.
        text += plat::encodeText(ValueListEditor1->Keys(row));
        text += '^';
        text += plat::encodeText(ValueListEditor1->Values(row));
        text += "^\r\n";
    }
    // The old file stays whole until the new one is complete.
    plat::writeFileReplacing(fileName, text);
}

// Checks the list, writes it, has the main window open the result and closes the editor. A failed
// check returns early, leaving the editor open and no file written.
void TfrmNewCollection::btnOKClick()
{
    if (ValueListEditor1->Keys(1).isEmpty()) {
        plat::dialogs().showMessage(this, MsgMinOneImage);
        return;
    }
    // Checked before the save dialog, so that no name is asked for a list that cannot be written.
    if (!listFitsLineForm())
        return;
    if (NewCollectionMode) {
        if (SaveDialog->Execute(this)) {
            writeList(SaveDialog->FileName);
            // The mnuOpen click below depends on this name, so it must be set before that.
            CollectionFile = SaveDialog->FileName;
            frmMain->mnuAdd->setEnabled(true);
        }
    } else {
        // An existing collection is replaced under its own name, without a question.
        writeList(CollectionFile);
    }
    // The main window reads the collection again, and the list is refilled from it.
    SkipOpenDialog = true;
    frmMain->mnuOpen->Click();
    Close();
}

// Leaves without writing the list; Esc ends here too.
void TfrmNewCollection::btnCloseClick()
{
    Close();
    SkipOpenDialog = false;
}

// ---------------------------------------------------------------------------------------
// Form events

void TfrmNewCollection::FormActivate()
{
    // Runs at each activation of the window, since the list may have changed in between. It just
    // disables the button; in this file btnAddClick() is what enables it.
    if (ValueListEditor1->Keys(1).isEmpty())
        btnDel->setEnabled(false);
}

// The initial client size of 697 x 508 counts as 705 x 535.
int TfrmNewCollection::outerWidth() const { return width() + ExtraWidth; }
int TfrmNewCollection::outerHeight() const { return height() + ExtraHeight; }

// Works in outer sizes. For the initial 705 x 535 the list becomes 510 x 451, GroupBox1 starts at
// y 455 and the right-hand column at x 513. At the minimum of 400 high, BtnPanel starts at 400 -
// 172 - 35 = 193, still below Shape1, which ends at 180.
void TfrmNewCollection::FormResize()
{
    const int W = outerWidth(), H = outerHeight();
    ValueListEditor1->setGeometry(0, 0, W - 195, H - GroupBox1->height() - 35);
    // Takes the list's new width, and the two lines after it take the new width of GroupBox1, so
    // this order must be kept.
    GroupBox1->setGeometry(GroupBox1->x(), H - 80, ValueListEditor1->width(), GroupBox1->height());
    btnGo->move(GroupBox1->width() - btnGo->width() - 10, btnGo->y());
    Edit1->resize(GroupBox1->width() - btnGo->width() - 30, Edit1->height());
    Shape1->setLeft(W - 192);
    ImgPreview->setLeft(W - 189);
    BtnPanel->move(W - 192, H - BtnPanel->height() - 35);
}

// Return searches while Edit1 has the focus and means OK everywhere else in the form, also in the
// list's cell editor.
void TfrmNewCollection::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    if (key == VK_RETURN) {
        if (Edit1->hasFocus())
            btnGoClick();
        else
            btnOKClick();
    } else if (key == VK_ESCAPE) {
        btnCloseClick();
    }
}

bool TfrmNewCollection::event(QEvent* event)
{
    // The event still goes on to the base class below.
    if (event->type() == QEvent::WindowActivate)
        plat::guard([this] { FormActivate(); });
    return plat::TForm::event(event);
}

// Installed on the application, so it sees the events of all its objects. The window() test leaves
// the keys of other windows alone, such as a dialog opened from here; isWidgetType() must come
// before the cast to QWidget.
bool TfrmNewCollection::eventFilter(QObject* watched, QEvent* event)
{
    // Keys of this form's controls, before the control sees them.
    if (event->type() == QEvent::KeyPress && isVisible() && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = plat::virtualKeyCode(keyEvent);
        if (key == VK_RETURN || key == VK_ESCAPE) {
            plat::guard([&] { FormKeyDown(key, keyEvent->modifiers()); });
            // Swallows the key, so that the control does not act on it as well. Other keys go on
            // to the control.
            return true;
        }
    }
    return plat::TForm::eventFilter(watched, event);
}

void TfrmNewCollection::resizeEvent(QResizeEvent* event)
{
    plat::TForm::resizeEvent(event);
    plat::guard([this] { FormResize(); });
}

// Puts both flags back to their starting values; the form, its list and CollectionFile are left
// alone.
void resetCollectionEditor()
{
    SkipOpenDialog = false;
    NewCollectionMode = false;
}
