/*
 * Paints a filled, outlined rectangle and lets mouse events through to what lies beneath; the
 * colour setters only store and ask for a repaint.
 */
#include "platform/controls/Shape.h"

#include <QPainter>

namespace plat {

TShape::TShape(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TShape::setPenColor(TColor color)
{
    m_pen = color;
    update();
}

void TShape::setBrushColor(TColor color)
{
    m_brush = color;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_brush));
    painter.setPen(toQColor(m_pen));
    // A one-pixel outline reaches one pixel past the given size, so width 10 needs 9.
    painter.drawRect(0, 0, width() - 1, height() - 1);
}

} // namespace plat
