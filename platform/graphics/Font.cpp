/*
 * Converts between TFont and QFont, gives widgets their font and text colour, and runs the font
 * dialog. A QFont carries no colour, so the colour travels beside it: applyFont stores it in a
 * property of the widget, and fontOf reads it back from there.
 */
#include "platform/graphics/Font.h"
#include "platform/system/Dialogs.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace plat {

namespace {
const char* const ColorProperty = "plat_fontColor";
}

namespace {

// The fonts of the forms' layouts are not on this system: narrow sans-serif faces of about
// their widths stand in for them.
void substituteFonts()
{
    // The local static makes the block run once, on the first call.
    static const bool done = [] {
        const QStringList narrow = {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                                    QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")};
        for (const char* family : {"MS Sans Serif", "Small Fonts", "MS Shell Dlg", "MS Shell Dlg 2"})
            QFont::insertSubstitutions(QString::fromLatin1(family), narrow);
        QFont::insertSubstitutions(QStringLiteral("Verdana"),
                                   {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
        return true;
    }();
    (void)done;
}

} // namespace

QFont toQFont(const TFont& font)
{
    // Substitutes must be registered before Qt looks for a matching face.
    substituteFonts();
    QFont f(font.Name);
    // A size of 0 sets nothing, so Qt's default size stays.
    if (font.Size > 0)
        f.setPointSize(font.Size);
    else if (font.Size < 0)
        f.setPixelSize(-font.Size); // a negative size is a height in pixels
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    return f;
}

TFont fromQFont(const QFont& font, TColor color)
{
    TFont f;
    f.Name = font.family();
    // Qt reports a point size of -1 for a font sized in pixels; that one becomes negative again,
    // 13 pixels giving -13.
    f.Size = font.pointSizeF() > 0 ? int(std::lround(font.pointSizeF())) : -font.pixelSize();
    f.Color = color;
    f.Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0)
        | (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
    return f;
}

void applyFont(QWidget* control, const TFont& font)
{
    control->setFont(toQFont(font));
    // Starts from the widget's own palette, so the other colour roles survive.
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, toQColor(font.Color));
    palette.setColor(QPalette::Text, toQColor(font.Color));
    palette.setColor(QPalette::ButtonText, toQColor(font.Color));
    control->setPalette(palette);
    // Keeps the TColor value itself, since a system colour could not be recovered from the
    // palette.
    control->setProperty(ColorProperty, int(font.Color));
}

TFont fontOf(const QWidget* control)
{
    const QVariant color = control->property(ColorProperty);
    // Without the property, the palette's text colour is used.
    return fromQFont(control->font(),
                     color.isValid() ? TColor(color.toInt()) : fromQColor(control->palette().color(QPalette::WindowText)));
}

bool TFontDialog::Execute(QWidget* parent)
{
    const auto chosen = dialogs().chooseFontAndColor(parent, toQFont(Font), toQColor(Font.Color));
    // Cancelling leaves Font untouched.
    if (!chosen)
        return false;
    Font = fromQFont(chosen->font, chosen->color ? fromQColor(*chosen->color) : Font.Color);
    return true;
}

} // namespace plat
