#pragma once
#include <QWidget>

class QEventLoop;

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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QEventLoop* m_loop = nullptr;
    int m_modalResult = mrNone;
};

} // namespace plat
