/*
 * Shows plain text that can size itself to its caption and react to the mouse. Caption, auto-size
 * and font changes all end in adjustSize while auto-sizing is on. Each mouse event goes either to
 * the MouseEvents handlers or to QLabel, decided anew by whether a handler is set.
 */
#include "platform/controls/Label.h"
#include "platform/system/DisplayText.h"

#include <QEvent>
#include <QMouseEvent>

namespace plat {

TLabel::TLabel(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setCaption(const QString& caption)
{
    // The label keeps only the converted text, so Caption() returns that and not necessarily the
    // string passed in.
    setText(displayText(caption));
    if (m_autoSize)
        adjustSize();
}

void TLabel::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    if (m_autoSize)
        adjustSize();
}

void TLabel::changeEvent(QEvent* event)
{
    // QLabel takes in the new font first; the size is then measured with it.
    QLabel::changeEvent(event);
    if (m_autoSize && event->type() == QEvent::FontChange)
        adjustSize();
}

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
    // Switched on before the caption is set, so that setCaption already fits the label to its
    // text.
    l->setAutoSize(true);
    l->setCaption(caption);
    return l;
}

} // namespace plat
