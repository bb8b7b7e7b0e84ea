/*
 * Turns Qt mouse events into the bound callbacks, with positions rounded to whole pixels.
 * m_pressed carries a left press over to its release, which decides whether there was a click.
 */
#include "platform/controls/MouseEvents.h"
#include "platform/system/Application.h"

#include <QMouseEvent>

namespace plat {

void MouseEvents::mousePressed(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    if (OnMouseDown)
        guard([&] { OnMouseDown(event->button(), p.x(), p.y()); });
}

void MouseEvents::mouseMoved(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (OnMouseMove)
        guard([&] { OnMouseMove(p.x(), p.y()); });
}

void MouseEvents::mouseReleased(QMouseEvent* event, const QRect& clientRect)
{
    const QPoint p = event->position().toPoint();
    // Worked out before m_pressed is cleared below. Releasing another button in between leaves the
    // pending left press as it was.
    const bool click = m_pressed && event->button() == Qt::LeftButton && clientRect.contains(p);
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    if (click && OnClick)
        guard([&] { OnClick(); });
    if (OnMouseUp)
        guard([&] { OnMouseUp(event->button(), p.x(), p.y()); });
}

} // namespace plat
