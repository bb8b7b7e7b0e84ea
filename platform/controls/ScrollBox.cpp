/*
 * Scrolls by moving a content widget to negative offsets inside a smaller view. New positions,
 * resizes and child events lead to relayout, which measures the children, decides which bars are
 * needed, clamps the positions and sets the widgets to match. The stored positions lead and the Qt
 * bars follow: a bar's signal counts as input only while m_inLayout is false.
 */
#include "platform/controls/ScrollBox.h"

#include "platform/controls/Menus.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QChildEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace plat {

namespace {

// The wheel belongs to the window, not to the bars.
class FlatScrollBar : public QScrollBar {
public:
    FlatScrollBar(Qt::Orientation o, QWidget* parent) : QScrollBar(o, parent)
    {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

} // namespace

void TControlScrollBar::setVisible(bool visible)
{
    m_visible = visible;
    if (m_box)
        m_box->relayout();
}

void TControlScrollBar::setPosition(int position)
{
    // Stored unchecked; the range is enforced by relayout.
    m_position = position;
    if (m_box)
        m_box->relayout();
}

TScrollBox::TScrollBox(QWidget* parent, const QString& name)
    : QWidget(parent),
      m_view(new QWidget(this)),
      m_contents(new QWidget(m_view)),
      m_horzBar(new FlatScrollBar(Qt::Horizontal, this)),
      m_vertBar(new FlatScrollBar(Qt::Vertical, this))
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
    m_horz.m_box = this;
    m_vert.m_box = this;
    m_contents->installEventFilter(this);
    connect(m_horzBar, &QScrollBar::valueChanged, this, [this](int v) {
        // The setRange and setValue calls in relayout emit this signal too; taking those would
        // write a bar's old value over the new position.
        if (!m_inLayout)
            m_horz.setPosition(v);
    });
    connect(m_vertBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!m_inLayout)
            m_vert.setPosition(v);
    });
    relayout();
    // A control of the content that gets the focus is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_contents->isAncestorOf(now))
            ScrollInView(now);
    });
}

void TScrollBox::setColor(TColor color)
{
    m_color = color;
    update();
}

QSize TScrollBox::clientSize() const { return m_view->size(); }

void TScrollBox::relayout()
{
    if (m_inLayout)
        return;
    m_inLayout = true;
    int extentW = 0, extentH = 0;
    for (QObject* o : m_contents->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // isHidden, unlike isVisible, disregards hidden ancestors, so the extent stays right while
        // the box itself is off screen.
        if (w && !w->isHidden()) {
            extentW = std::max(extentW, w->x() + w->width());
            extentH = std::max(extentH, w->y() + w->height());
        }
    }
    const int t = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int clientW = width(), clientH = height();
    bool showH = false, showV = false;
    // A bar takes room from the other axis and can make the second bar necessary. With t 16, a 100
    // by 100 box and content 90 by 120, the first pass shows only the vertical bar, the second
    // finds 90 > 84 and shows both, and the third settles on 84 by 84.
    for (int pass = 0; pass < 3; ++pass) {
        clientW = width() - (showV ? t : 0);
        clientH = height() - (showH ? t : 0);
        showH = m_horz.m_visible && extentW > clientW;
        showV = m_vert.m_visible && extentH > clientH;
    }
    clientW = std::max(0, width() - (showV ? t : 0));
    clientH = std::max(0, height() - (showH ? t : 0));
    m_horz.m_shown = showH;
    m_vert.m_shown = showV;
    // In that example the largest positions are 90 - 84 = 6 and 120 - 84 = 36. A bar not shown
    // gets 0, so the clamp below takes its axis back to the start.
    m_horz.m_max = showH ? std::max(0, extentW - clientW) : 0;
    m_vert.m_max = showV ? std::max(0, extentH - clientH) : 0;
    m_horz.m_position = std::clamp(m_horz.m_position, 0, m_horz.m_max);
    m_vert.m_position = std::clamp(m_vert.m_position, 0, m_vert.m_max);

    m_view->setGeometry(0, 0, clientW, clientH);
    m_contents->setGeometry(-m_horz.m_position, -m_vert.m_position,
                            std::max(extentW, clientW), std::max(extentH, clientH));
    m_horzBar->setVisible(showH);
    m_vertBar->setVisible(showV);
    m_horzBar->setGeometry(0, clientH, clientW, t);
    m_vertBar->setGeometry(clientW, 0, t, clientH);
    // The range is set before the value, since setValue would clamp a new position to the old
    // range.
    m_horzBar->setRange(0, m_horz.m_max);
    m_horzBar->setPageStep(std::max(1, clientW));
    m_horzBar->setValue(m_horz.m_position);
    m_vertBar->setRange(0, m_vert.m_max);
    m_vertBar->setPageStep(std::max(1, clientH));
    m_vertBar->setValue(m_vert.m_position);
    m_inLayout = false;
}

namespace {

// The new position of one bar that brings the span [first, last) of the content into a
// view of the given size, the bar standing at position: the least move that shows the
// whole span, or its start when the span is longer than the view.
int positionShowing(int position, int first, int last, int view)
{
    if (first < position)
        return first;
    // With position 50 and view 100, the span [160, 180) gives min(160, 80) = 80, its end just in
    // view; [200, 350) gives min(200, 250) = 200, its start.
    if (last > position + view)
        return std::min(first, last - view);
    return position;
}

} // namespace

void TScrollBox::ScrollInView(QWidget* control)
{
    if (!control || !m_contents->isAncestorOf(control))
        return;
    const QRect r(control->mapTo(m_contents, QPoint(0, 0)), control->size());
    const QSize view = clientSize();
    const int x = positionShowing(m_horz.m_position, r.left(), r.left() + r.width(), view.width());
    const int y = positionShowing(m_vert.m_position, r.top(), r.top() + r.height(), view.height());
    // Both positions are set directly so that one relayout serves both axes.
    if (m_horz.m_shown)
        m_horz.m_position = x;
    if (m_vert.m_shown)
        m_vert.m_position = y;
    relayout();
}

bool TScrollBox::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // A child's own moves and resizes are not sent to its parent, so the filter has to sit on
        // the child as well.
        if (watched == m_contents)
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
        relayout();
        break;
    case QEvent::ChildRemoved:
        relayout();
        break;
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        // Moves and resizes of the contents are the result of a layout, not a reason for another.
        if (watched != m_contents)
            relayout();
        break;
    default:
        break;
    }
    return false;
}

void TScrollBox::resizeEvent(QResizeEvent*) { relayout(); }

void TScrollBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_color));
}

void TScrollBox::wheelEvent(QWheelEvent* event) { event->ignore(); }

void TScrollBox::contextMenuEvent(QContextMenuEvent* event)
{
    if (TPopupMenu* menu = popupMenuOf(this))
        menu->Popup(event->globalPos());
    else
        event->ignore();
}

} // namespace plat
