/*
 * Shows a picture in a widget, placed and scaled by a handful of switches. Changes to the picture
 * arrive through its onChange callback, which drops the cached transparent image, adapts the size
 * and asks for a repaint. destRect alone works out the placement, and both prepareDrawing and
 * paintEvent use it, so the size prepared is the size painted. Mouse events are handed to the
 * MouseEvents base.
 */
#include "platform/controls/Image.h"

#include "platform/controls/Menus.h"
#include "platform/system/Application.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace plat {

TImage::TImage(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    m_picture.onChange = [this] { pictureChanged(); };
}

void TImage::pictureChanged()
{
    // The cache was made from the former picture, so it has to go before the next paint.
    m_transparentCache = QImage();
    if (m_autoSize && !m_picture.empty())
        resize(m_picture.width(), m_picture.height());
    update();
}

void TImage::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on)
        resize(m_picture.width(), m_picture.height());
    update();
}

void TImage::setSize(int width, int height)
{
    if (!m_autoSize)
        resize(std::max(0, width), std::max(0, height));
}

void TImage::setStretch(bool on)
{
    m_stretch = on;
    update();
}

void TImage::setProportional(bool on)
{
    m_proportional = on;
    update();
}

void TImage::setCenter(bool on)
{
    m_center = on;
    update();
}

void TImage::setTransparent(bool on)
{
    m_transparent = on;
    update();
}

QRect TImage::destRect() const
{
    const int pw = m_picture.width(), ph = m_picture.height();
    const int cw = width(), ch = height();
    int w = pw, h = ph;
    const bool larger = pw > cw || ph > ch;
    if (m_stretch || (m_proportional && larger)) {
        // The test for positive sizes also keeps the divisions below from dividing by zero. The
        // products are 64-bit, since two int sides can overflow an int. A 400 x 300 picture in a
        // 200 x 200 control gives 80000 > 60000, so the width limits: w = 200, h = 300 * 200 / 400
        // = 150.
        if (m_proportional && pw > 0 && ph > 0) {
            // Fit the side that limits; the other keeps the ratio, truncated.
            if (qint64(pw) * ch <= qint64(ph) * cw) {
                h = ch;
                w = int(qint64(pw) * ch / ph);
            } else {
                w = cw;
                h = int(qint64(ph) * cw / pw);
            }
        } else {
            w = cw;
            h = ch;
        }
    }
    QRect r(0, 0, w, h);
    // A picture larger than the control gets a negative offset and loses about as much on either
    // side.
    if (m_center)
        r.moveTo((cw - w) / 2, (ch - h) / 2);
    return r;
}

void TImage::prepareDrawing() const
{
    if (const Graphic* g = m_picture.graphic(); g && !g->empty())
        g->prepare(destRect().size());
}

void TImage::paintEvent(QPaintEvent*)
{
    const Graphic* g = m_picture.graphic();
    if (!g || g->empty())
        return;
    QPainter painter(this);
    const QRect dest = destRect();
    if (!m_transparent) {
        g->draw(painter, dest);
        return;
    }
    painter.drawImage(dest, transparentImage());
}

// Leaves out the colour of the bottom-left pixel (white for a two-colour bitmap).
const QImage& TImage::transparentImage() const
{
    // Made on the first transparent paint and kept until the picture changes. The graphic is
    // dereferenced unchecked: paintEvent calls this only after testing it for null and empty.
    if (m_transparentCache.isNull())
        m_transparentCache = plat::transparentImage(*m_picture.graphic());
    return m_transparentCache;
}

void TImage::mousePressEvent(QMouseEvent* event) { mousePressed(event); }
void TImage::mouseMoveEvent(QMouseEvent* event) { mouseMoved(event); }
void TImage::mouseReleaseEvent(QMouseEvent* event) { mouseReleased(event, rect()); }

void TImage::contextMenuEvent(QContextMenuEvent* event)
{
    if (TPopupMenu* menu = popupMenuOf(this))
        menu->Popup(event->globalPos());
    else
        event->ignore();
}

} // namespace plat
