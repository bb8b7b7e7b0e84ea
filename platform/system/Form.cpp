#include "platform/system/Form.h"
#include "platform/system/DisplayText.h"

#include "platform/controls/Menus.h"
#include "platform/system/Application.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace plat {

namespace {
const QChar EmptyCaption(0x200B); // zero-width space
}

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {}

QString TForm::Caption() const
{
    const QString title = windowTitle();
    return title == QString(EmptyCaption) ? QString() : title;
}

void TForm::setCaption(const QString& caption)
{
    setWindowTitle(caption.isEmpty() ? QString(EmptyCaption) : displayText(caption));
}

TForm::~TForm()
{
    if (m_loop)
        m_loop->quit();
}

int TForm::ShowModal()
{
    // Clears the result of an earlier showing, which would otherwise be returned again.
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    m_loop = &loop;
    // The form forgets its loop and is hidden again however the loop ends.
    struct Ending {
        TForm* form;
        ~Ending()
        {
            form->m_loop = nullptr;
            form->hide();
            form->setWindowModality(Qt::NonModal);
        }
    } ending{this};
    loop.exec(QEventLoop::DialogExec);
    // Closing the window without setting a result counts as cancel.
    return m_modalResult == mrNone ? mrCancel : m_modalResult;
}

void TForm::setModalResult(int result)
{
    m_modalResult = result;
    // Setting mrNone only stores the value; the form stays open.
    if (m_loop && result != mrNone)
        m_loop->quit();
}

void TForm::Close()
{
    close();
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (m_loop)
        m_loop->quit();
    QWidget::closeEvent(event);
}

void TForm::showEvent(QShowEvent* event)
{
    if (m_screenCenter) {
        // The client area is centred. The window manager's frame is left out: it is known
        // only once the window has been shown, so counting it would place the first
        // showing differently from the later ones.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect client(QPoint(), size());
            client.moveCenter(screen->availableGeometry().center());
            setGeometry(client);
        }
    }
    QWidget::showEvent(event);
}

void TForm::setKeyPreview(bool on)
{
    m_keyPreview = on;
    // Reaches the descendants that exist at this call; controls added later are not filtered until
    // it is called again.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (on)
            child->installEventFilter(this);
        else
            child->removeEventFilter(this);
    }
}

bool TForm::runKeyDown(QKeyEvent* event)
{
    int key = virtualKeyCode(event);
    if (!OnKeyDown || key == 0)
        return false;
    guard([&] { OnKeyDown(key, event->modifiers()); });
    // The handler consumes a press by setting key to 0; otherwise the press carries on to the
    // control.
    return key == 0;
}

// Without key preview, or when no control has the focus, the form's handler sees the
// keys that reach the form itself.
void TForm::keyPressEvent(QKeyEvent* event)
{
    const bool previewed = m_keyPreview && m_previewedEvent == event;
    if (!previewed && runKeyDown(event))
        return;
    QWidget::keyPressEvent(event);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    if (m_keyPreview && event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* previous = qobject_cast<QWidget*>(m_previewedAt);
        // Qt offers an unaccepted press to the parent widget as the same event object. A press
        // previewed at an edit field therefore comes by again at its enclosing panel, and must not
        // run the handler twice.
        const bool passedOn = event == m_previewedEvent && widget && previous && widget->isAncestorOf(previous);
        if (!passedOn) {
            m_previewedEvent = event;
            m_previewedAt = watched;
            if (runKeyDown(static_cast<QKeyEvent*>(event))) {
                event->accept();
                return true;
            }
        }
    } else if (event->type() == QEvent::KeyRelease) {
        // Presses are told apart by address only, so the remembered one is dropped before a later
        // event can reuse it.
        m_previewedEvent = nullptr;
        m_previewedAt = nullptr;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace plat
