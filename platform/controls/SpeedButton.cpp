/*
 * Sets up an icon-only button whose clicks end in nextCheckState, where the group settings decide
 * whether its state changes.
 */
#include "platform/controls/SpeedButton.h"
#include "platform/graphics/Bitmap.h"

namespace plat {

TSpeedButton::TSpeedButton(QWidget* parent, const QString& name) : QToolButton(parent)
{
    setObjectName(name);
    setAutoRaise(true);
    // Qt ignores setChecked on a button that is not checkable, so setDown depends on this.
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void TSpeedButton::setGlyph(const QPixmap& glyph)
{
    setIcon(QIcon(glyph));
    setIconSize(glyph.size());
}

void TSpeedButton::setGlyph(const Bitmap& glyph)
{
    setGlyph(QPixmap::fromImage(transparentImage(glyph)));
}

void TSpeedButton::nextCheckState()
{
    if (m_groupIndex == 0)
        return;
    if (!isChecked())
        setChecked(true);
    else if (m_allowAllUp)
        setChecked(false);
}

} // namespace plat
