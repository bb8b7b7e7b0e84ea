#pragma once
#include "platform/controls/MouseEvents.h"
#include "platform/graphics/Picture.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QMenu;

namespace plat {

// A picture control.
// AutoSize: switching it on gives the control the picture's own size at once (0 x 0 when
// empty); while on, every new picture that is not empty resizes it.
// Stretch: the picture is scaled to the control; without it, drawn at its own size.
// Proportional: with Stretch, the largest size that fits the control with the picture's
// aspect ratio (whole pixels, truncated); without Stretch, only a picture larger than the
// control is scaled down that way.
// Center: the drawn picture is centred; otherwise it starts at the top-left corner.
// Transparent: pixels of the colour of the picture's bottom-left pixel are left out.
class TImage : public QWidget, public MouseEvents {
    Q_OBJECT
public:
    explicit TImage(QWidget* parent = nullptr, const QString& name = QString());

    Picture& picture() { return m_picture; }
    const Picture& picture() const { return m_picture; }

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);
    bool Stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool Proportional() const { return m_proportional; }
    void setProportional(bool on);
    bool Center() const { return m_center; }
    void setCenter(bool on);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool on);

    // Size changes have no effect while AutoSize is on (the picture decides the size).
    void setWidth(int width) { setSize(width, height()); }
    void setHeight(int height) { setSize(width(), height); }
    void setSize(int width, int height);
    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }

    // Where the picture is drawn within the control.
    QRect destRect() const;
    // Starts making what the next paint of the picture at its present place needs.
    void prepareDrawing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void pictureChanged();
    const QImage& transparentImage() const;

    Picture m_picture;
    bool m_autoSize = false;
    bool m_stretch = false;
    bool m_proportional = false;
    bool m_center = false;
    bool m_transparent = false;
    mutable QImage m_transparentCache; // the picture with its transparent colour left out
};

} // namespace plat
