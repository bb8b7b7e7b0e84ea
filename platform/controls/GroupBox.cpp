#include "platform/controls/GroupBox.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace plat {

namespace {
constexpr int CaptionLeft = 8;
constexpr int CaptionGap = 2; // free space of the line on each side of the caption
constexpr int TextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
} // namespace

TGroupBox::TGroupBox(QWidget* parent, const QString& name) : QGroupBox(parent)
{
    setObjectName(name);
}

QRect TGroupBox::captionRect() const
{
    if (title().isEmpty())
        return QRect();
    const QFontMetrics metrics(font());
    const QRect text = metrics.boundingRect(QRect(0, 0, 10000, metrics.height()), TextFlags, title());
    return QRect(CaptionLeft, 0, text.width(), metrics.height());
}

int TGroupBox::frameTop() const { return QFontMetrics(font()).height() / 2; }

void TGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int top = frameTop();
    const int right = width() - 1, bottom = height() - 1;
    // The top line leaves a gap for the caption.
    const QRect caption = captionRect();
    const int gapFrom = caption.isEmpty() ? right + 1 : caption.left() - CaptionGap;
    const int gapTo = caption.isEmpty() ? right + 1 : caption.right() + CaptionGap;
    // An etched frame: a shadow line, and a light line one pixel to the right and below it.
    const auto frame = [&](int offset, QPalette::ColorRole role) {
        painter.setPen(palette().color(role));
        const int l = offset, t = top + offset, r = right - 1 + offset, b = bottom - 1 + offset;
        painter.drawLine(l, t, l, b);
        painter.drawLine(l, b, r, b);
        painter.drawLine(r, t, r, b);
        if (gapFrom > l)
            painter.drawLine(l, t, std::min(gapFrom - 1, r), t);
        if (gapTo < r)
            painter.drawLine(std::max(gapTo + 1, l), t, r, t);
    };
    frame(0, QPalette::Mid);
    frame(1, QPalette::Light);
    if (caption.isEmpty())
        return;
    painter.setFont(font());
    style()->drawItemText(&painter, caption, TextFlags, palette(), isEnabled(), title(), QPalette::WindowText);
}

} // namespace plat
