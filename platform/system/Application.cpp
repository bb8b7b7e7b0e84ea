/*
 * Runs the program's forms from the message loop to their destruction and turns exceptions from
 * handlers into message boxes. Forms are created first, then Run shows the first one and blocks,
 * and DestroyForms takes them down afterwards; all three work on the same form list and
 * m_mainForm.
 */
#include "platform/system/Application.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Error.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace plat {

// bad_alloc is caught ahead of std::exception, its base, or its own text would never show.
void guard(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Error& e) {
        dialogs().showError(nullptr, e.message());
    } catch (const std::bad_alloc&) {
        // Loading names its file itself; anything else is at least said in words.
        dialogs().showError(nullptr, QStringLiteral("Not enough memory to complete the command"));
    } catch (const std::exception& e) {
        dialogs().showError(nullptr, QString::fromUtf8(e.what()));
    }
}

Application& Application::instance()
{
    static Application app;
    return app;
}

int Application::Run()
{
    if (!m_mainForm)
        return 0;
    m_mainForm->show();
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(m_mainForm, &QObject::destroyed, qApp, &QCoreApplication::quit);
    // The loop ends when the main form is closed; hiding it for other reasons (a change
    // of its window flags) does not end it.
    class CloseWatcher : public QObject {
    public:
        using QObject::QObject;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Close) {
                auto* form = static_cast<QWidget*>(o);
                // The filter sees the close before the form does, and the form may refuse it; the
                // zero timer looks once the event has been handled. With the watcher as context, a
                // pending check dies with it.
                QTimer::singleShot(0, this, [form] {
                    if (!form->isVisible())
                        QCoreApplication::quit();
                });
            }
            return false;
        }
    } watcher;
    m_mainForm->installEventFilter(&watcher);
    const int result = QCoreApplication::exec();
    m_mainForm->removeEventFilter(&watcher);
    return result;
}

void Application::DestroyForms()
{
    while (!m_forms.empty()) {
        TForm* form = m_forms.back();
        guard([form] { form->FormDestroy(); });
        // Off the list before deletion, so Forms() does not hold a deleted form.
        m_forms.pop_back();
        delete form;
    }
    m_mainForm = nullptr;
}

QString ParamStr(int index)
{
    const QStringList& p = Application::instance().Params;
    // ParamStr(1) is Params[0]; index 0 gives an empty string.
    return index >= 1 && index <= p.size() ? p[index - 1] : QString();
}

int ParamCount() { return int(Application::instance().Params.size()); }

} // namespace plat
