#include "platform/system/Form.h"
#include "platform/system/DisplayText.h"

#include <QCloseEvent>
#include <QEventLoop>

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
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop loop;
    m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    return m_modalResult == mrNone ? mrCancel : m_modalResult;
}

void TForm::setModalResult(int result)
{
    m_modalResult = result;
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

} // namespace plat
