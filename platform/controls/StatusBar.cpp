/*
 * Keeps a row of text panels and paints them from left to right on each repaint.
 */
#include "platform/controls/StatusBar.h"
#include "platform/system/DisplayText.h"

#include <QPainter>
#include <QStyleOption>

namespace plat {

TStatusBar::TStatusBar(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
}

void TStatusBar::addPanel(int width)
{
    m_panels.push_back({width, QString()});
    update();
}

void TStatusBar::setPanelText(int index, const QString& text)
{
    // at() throws std::out_of_range for an index without a panel; a negative one becomes a huge
    // size_t and throws too.
    m_panels.at(size_t(index)).text = displayText(text);
    update();
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    int x = 0;
    for (size_t i = 0; i < m_panels.size(); ++i) {
        const bool last = i + 1 == m_panels.size();
        // The last panel stretches to the right edge: widths 100 and 50 in a bar of 400 give it
        // 300.
        const QRect r(x, 0, last ? std::max(m_panels[i].width, width() - x) : m_panels[i].width,
                      height());
        painter.setPen(palette().color(QPalette::Mid));
        // The outline ends one pixel short of the panel's right edge, which leaves a gap before
        // the next.
        painter.drawRect(r.adjusted(0, 0, -2, -1));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         m_panels[i].text);
        x += m_panels[i].width;
    }
}

} // namespace plat
