#pragma once
#include <QLineEdit>
#include <functional>

namespace plat {

// A one-line edit field.
// OnKeyPress sees every character a key types (Backspace as '\b', Ctrl+letter as its
// control character) before the field does; setting it to '\0' drops the key. Keys that
// type no character (Delete, arrows) edit as usual. MaxLength limits typing only: text
// set by the program or pasted is taken whole.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr, const QString& name = QString());

    QString Text() const { return text(); }
    void setText(const QString& text) { QLineEdit::setText(text); }
    // 0: no limit.
    void setMaxLength(int length) { m_maxLength = length; }
    int MaxLength() const { return m_maxLength; }

    std::function<void(QChar& key)> OnKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int m_maxLength = 0;
};

} // namespace plat
