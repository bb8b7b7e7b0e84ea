/*
 * Paints the whole widget in one colour; setColor stores it and asks for the repaint that
 * paintEvent carries out.
 */
#include "platform/controls/Panel.h"

#include <QPainter>

namespace plat {

TPanel::TPanel(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::setColor(TColor color)
{
    m_color = color;
    update();
}

void TPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_color));
}

} // namespace plat
