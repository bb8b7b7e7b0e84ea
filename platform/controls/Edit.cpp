#include "platform/controls/Edit.h"
#include "platform/system/Application.h"

#include <QKeyEvent>

namespace plat {

namespace {

// The character a key event types, or '\0' when it types none.
QChar typedCharacter(const QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Backspace)
        return QChar(u'\b');
    if (key == Qt::Key_Delete)
        return QChar(); // some systems give it the text DEL; it types nothing
    if ((event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::AltModifier)) {
        // Ctrl with a letter types its control character; with any other key, nothing.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QChar(char16_t(key - Qt::Key_A + 1));
        return QChar();
    }
    const QString text = event->text();
    if (text.size() == 1)
        return text[0];
    return QChar();
}

} // namespace

TEdit::TEdit(QWidget* parent, const QString& name) : QLineEdit(parent)
{
    setObjectName(name);
}

void TEdit::keyPressEvent(QKeyEvent* event)
{
    QChar key = typedCharacter(event);
    if (!key.isNull() && OnKeyPress) {
        guard([&] { OnKeyPress(key); });
        if (key.isNull()) {
            event->accept();
            return;
        }
    }
    const bool printable = !key.isNull() && key.unicode() >= 32;
    if (printable && m_maxLength > 0 && text().size() - selectedText().size() >= m_maxLength) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace plat
