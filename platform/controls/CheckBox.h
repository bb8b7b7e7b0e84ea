#pragma once
#include <QCheckBox>
#include <functional>

namespace plat {

// A check box. OnClick runs on every change of its checked state, by the user or by code.
class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr, const QString& name = QString());

    bool Checked() const { return isChecked(); }
    void setChecked(bool checked) { QCheckBox::setChecked(checked); }

    std::function<void()> OnClick;
};

} // namespace plat
