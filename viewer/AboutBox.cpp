// The about box: its layout and its links to the web page and the support mail.
#include "viewer/AboutBox.h"

#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/SpeedButton.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Application.h"
#include "platform/system/Shell.h"

#include <QFile>
#include <QStyle>
#include <QUrl>

// Null until someone assigns it; the constructor does not store the new form here.
TfrmAbout* frmAbout = nullptr;

// A const at namespace scope is normally private to its source file. The extern declarations in
// AboutBox.h give these two external linkage, so that header must stay included here.
const QString MakerWebPage = QStringLiteral("https://lumerama.example.org/");
const QString SupportMailAddress = QStringLiteral("help@lumerama.example.org");

namespace {

// Green, bold, 9 pixels high: the style of the version texts and the links.
const plat::TFont GreenText{QStringLiteral("MS Sans Serif"), -9, plat::clGreen, plat::fsBold};

// The font goes on before adjustSize(), because the size that fits the caption depends on it. The
// parent owns the returned label.
plat::TLabel* label(QWidget* parent, const char* name, int left, int top, const QString& caption,
                    const plat::TFont& font)
{
    auto* l = new plat::TLabel(parent, QString::fromLatin1(name));
    l->move(left, top);
    plat::applyFont(l, font);
    l->setCaption(caption);
    l->adjustSize();
    return l;
}

// Only gives a label the look of a link; createLayout() attaches the click handler.
plat::TLabel* link(QWidget* parent, const char* name, const QRect& place, const QString& address)
{
    // A copy, so that GreenText stays as it is. The |= below adds the underline and keeps the
    // bold.
    plat::TFont font = GreenText;
    font.Style |= plat::fsUnderline;
    auto* l = label(parent, name, place.left(), place.top(), address, font);
    // Replaces the size that label() fitted to the text, so the clickable area is exactly the
    // given rectangle.
    l->resize(place.size());
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : plat::TForm(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    // No border and no title bar; the stored caption is never displayed.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setCaption(QStringLiteral("About..."));
    // The layout uses fixed coordinates that count on this size: Label4 starts at 296 and is 157
    // wide, so it ends at the right edge, 453.
    setFixedSize(453, 299);
    setFont(plat::toQFont(plat::TFont{}));
    setScreenCenter(true);
    createLayout();
}

void TfrmAbout::createLayout()
{
    // Created before the labels and the button, so these siblings stack above the picture.
    Image2 = new plat::TImage(this, QStringLiteral("Image2"));
    Image2->move(0, 0);
    Image2->setAutoSize(true);
    QFile about(QStringLiteral(":/about.jpg"));
    // If the resource cannot be opened, the picture stays empty and the rest of the box is still
    // built.
    if (about.open(QIODevice::ReadOnly))
        Image2->picture().setGraphic(std::make_unique<plat::JpegImage>(about.readAll()));

    Label1 = label(this, "Label1", 328, 8, QStringLiteral("Version 2.1"), GreenText);
    // Differs from GreenText in the face alone; height, colour and bold are kept.
    plat::TFont small = GreenText;
    small.Name = QStringLiteral("Small Fonts");
    Label6 = label(this, "Label6", 399, 10, QStringLiteral("build 2502"), small);
    Label3 = link(this, "Label3", QRect(280, 24, 172, 13), MakerWebPage);
    Label4 = link(this, "Label4", QRect(296, 40, 157, 13), SupportMailAddress);
    Label3->OnClick = [this] { Label3Click(); };
    Label4->OnClick = [this] { Label4Click(); };

    // The credit line, word-wrapped over the dark foot of the picture.
    Label2 = label(this, "Label2", 16, 226,
                   QStringLiteral("Lumerama shows, comments and frames your picture collections. "
                                  "Written by the Lumerama developers; artwork drawn for this program."),
                   plat::TFont{QStringLiteral("MS Sans Serif"), 8, plat::clWhite, plat::fsBold});
    // label() has sized the text as it stood before wrapping. Wrapping and the fixed area below
    // replace that size; the area ends at x 336 and y 266, short of the button at 350, 269.
    Label2->setWordWrap(true);
    Label2->setGeometry(16, 226, 320, 40);

    SpeedButton1 = new plat::TSpeedButton(this, QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(350, 269, 99, 22);
    SpeedButton1->setGlyph(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    SpeedButton1->setText(QStringLiteral("OK"));
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    plat::applyFont(SpeedButton1, plat::TFont{QStringLiteral("MS Sans Serif"), 8, plat::clGreen, plat::fsBold});
    connect(SpeedButton1, &QToolButton::clicked, this, plat::guarded([this] { SpeedButton1Click(); }));
}

// The window has no title bar, so this is the control in the layout that closes it.
void TfrmAbout::SpeedButton1Click() { Close(); }

// Uses the constant and no form, so it works without an about box. The second argument is the text
// for the case that no browser opens the page.
void OpenMakerWebPage()
{
    plat::shellOpen(QUrl(MakerWebPage), QStringLiteral("No web browser could open %1").arg(MakerWebPage));
}

void TfrmAbout::Label3Click() { OpenMakerWebPage(); }

void TfrmAbout::Label4Click()
{
    // The constant holds the bare address, as the label shows it; the mailto: scheme is added here
    // to make it a link for the mail program.
    plat::shellOpen(QUrl(QStringLiteral("mailto:") + SupportMailAddress),
                    QStringLiteral("No mail program could open a mail to %1").arg(SupportMailAddress));
}
