#pragma once
#include <QRadioButton>
#include <functional>

namespace plat {

// A radio button; the buttons of one parent exclude each other. OnClick runs when the
// button becomes checked, by the user or by code (inside the setter for code).
class TRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit TRadioButton(QWidget* parent = nullptr, const QString& name = QString());

    bool Checked() const { return isChecked(); }
    void setChecked(bool checked);

    std::function<void()> OnClick;

private:
    bool m_settingByCode = false;
};

} // namespace plat
