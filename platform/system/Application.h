#pragma once
#include "platform/system/Form.h"

#include <QString>
#include <functional>
#include <vector>

namespace plat {

// The top-level handler: runs an event handler; an exception it raises is shown in a
// message box and the program goes on. Every event binding goes through here.
void guard(const std::function<void()>& handler);

// Wraps a handler for connecting to a signal: plat::guarded([this] { mnuOpenClick(); }).
template <class F>
auto guarded(F f)
{
    return [f](auto&&...) { guard(f); };
}

// The application object: owns the forms, creates them in order, runs the loop.
class Application {
public:
    static Application& instance();

    QString Title;
    QString HelpFile;
    QStringList Params; // command-line parameters after the program's name

    // Creates the form and runs its creation handler (through the guard) before returning.
    template <class T>
    void CreateForm(T*& reference)
    {
        reference = new T();
        m_forms.push_back(reference);
        if (!m_mainForm)
            m_mainForm = reference;
        TForm* form = reference;
        guard([form] { form->FormCreate(); });
    }

    TForm* MainForm() const { return m_mainForm; }
    const std::vector<TForm*>& Forms() const { return m_forms; }
    // Shows the main form and runs the message loop until it closes.
    int Run();
    // Destroys the forms, last created first, each running its destruction handler.
    void DestroyForms();

private:
    std::vector<TForm*> m_forms;
    TForm* m_mainForm = nullptr;
};

inline Application& Application_() { return Application::instance(); }

// Command-line parameter i (1-based); empty when there is none.
QString ParamStr(int index);
int ParamCount();

} // namespace plat
