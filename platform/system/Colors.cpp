/*
 * Translates between stored colour values and QColor, looking system colours up in the current
 * widget palette at each call.
 */
#include "platform/system/Colors.h"

#include <QApplication>
#include <QPalette>

namespace plat {

QColor toQColor(TColor color)
{
    // Unsigned, so the shift brings down no sign bits: clWindow, -16777211, is 0xFF000005 and
    // gives 0xFF, then index 5.
    const uint32_t v = uint32_t(color);
    if ((v >> 24) == 0xFF) {
        const QPalette pal = QApplication::palette();
        switch (v & 0xFF) {
        case 5: return pal.color(QPalette::Base);
        case 6: return pal.color(QPalette::Shadow);
        case 7: return pal.color(QPalette::WindowText);
        case 8: return pal.color(QPalette::Text);
        case 9: return pal.color(QPalette::HighlightedText);
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);
        case 18: return pal.color(QPalette::ButtonText);
        case 4: return pal.color(QPalette::Window);
        // Indexes without a case of their own, such as clScrollBar, take the window colour.
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255));
}

TColor fromQColor(const QColor& color)
{
    return rgbColor(color.red(), color.green(), color.blue());
}

} // namespace plat
