/*
 * Shows captions as plain text and routes the mouse. Each mouse event goes to the MouseEvents base
 * when handlesMouse() says so, and otherwise to QLabel, so that a label without handlers behaves
 * like an ordinary one.
 */
#include "platform/controls/Label.h"
#include "platform/system/DisplayText.h"

#include <QMouseEvent>

namespace plat {

TLabel::TLabel(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    // Keeps a caption that looks like markup from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setCaption(const QString& caption) { setText(displayText(caption)); }

void TLabel::mousePressEvent(QMouseEvent* event)
{
    if (handlesMouse())
        mousePressed(event);
    else
        QLabel::mousePressEvent(event);
}

void TLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (handlesMouse())
        mouseMoved(event);
    else
        QLabel::mouseMoveEvent(event);
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (handlesMouse())
        mouseReleased(event, rect());
    else
        QLabel::mouseReleaseEvent(event);
}

TLabel* autoSizedLabel(QWidget* parent, const char* name, int left, int top, const QString& caption)
{
    auto* l = new TLabel(parent, QString::fromLatin1(name));
    l->move(left, top);
    l->setCaption(caption);
    // Has to follow setCaption, as the size is taken from the text. The parent, if given, owns the
    // label.
    l->adjustSize();
    return l;
}

} // namespace plat
