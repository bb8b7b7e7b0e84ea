#pragma once
#include <QCheckBox>
#include <functional>

namespace plat {

// A check box. OnClick runs on every change of its checked state, by the user or by code;
// a change by code runs it inside the setter, so its errors reach the caller.
// A word-wrapped one breaks its caption into lines within its width.
class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr, const QString& name = QString());

    bool Checked() const { return isChecked(); }
    void setChecked(bool checked);

    bool WordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wrap);

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool m_wordWrap = false;
    bool m_settingByCode = false;
};

} // namespace plat
