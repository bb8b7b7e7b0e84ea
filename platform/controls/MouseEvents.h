#pragma once
#include <QRect>
#include <Qt>
#include <functional>

class QMouseEvent;

namespace plat {

// The mouse events of a control, bound by its owner and run through the guard. A click
// is a left press and release inside the control; it comes before the mouse-up event.
class MouseEvents {
public:
    std::function<void()> OnClick;
    std::function<void(Qt::MouseButton, int, int)> OnMouseDown;
    std::function<void(int, int)> OnMouseMove;
    std::function<void(Qt::MouseButton, int, int)> OnMouseUp;

protected:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event, const QRect& clientRect);

private:
    bool m_pressed = false;
};

} // namespace plat
