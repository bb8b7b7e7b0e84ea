#pragma once
#include <QWidget>
#include <functional>

class QEventLoop;
class QKeyEvent;

namespace plat {

enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// A form: a top-level window with a creation and a destruction handler, shown modally
// or modelessly. The creation handler runs right after construction (Application).
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    virtual void FormCreate() {}
    virtual void FormDestroy() {}

    // Shows the form modally and returns its modal result once it closes.
    int ShowModal();
    bool isModalShowing() const { return m_loop != nullptr; }
    void setModalResult(int result);
    int modalResult() const { return m_modalResult; }
    // Hides the form; a modal one ends its ShowModal.
    void Close();

    // The caption in the title bar. The platform would show the application's name in
    // place of an empty title, so an empty caption is shown as an invisible character.
    // Bytes that are no UTF-8 show as their Windows-1252 characters.
    QString Caption() const;
    void setCaption(const QString& caption);

    // The form's key handler (virtual-key code and shift state), run through the guard.
    // With key preview on it sees every key pressed in the form before the focused
    // control does; setting the key to 0 swallows it, otherwise it goes on to the control.
    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    // Applies to the controls the form holds when it is switched on.
    void setKeyPreview(bool on);
    // Centred on the screen each time it is shown.
    void setScreenCenter(bool on) { m_screenCenter = on; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs OnKeyDown for a key event; true when the key was swallowed.
    bool runKeyDown(QKeyEvent* event);

    QEventLoop* m_loop = nullptr;
    int m_modalResult = mrNone;
    bool m_keyPreview = false;
    bool m_screenCenter = false;
    // The key event last previewed and where: the same event passed on to the parents of
    // a control that ignored it is not previewed again.
    const QEvent* m_previewedEvent = nullptr;
    QObject* m_previewedAt = nullptr;
};

} // namespace plat
