/*
 * Runs OnClick once per change to checked, from the toggled signal for the user and from the
 * setter for code.
 */
#include "platform/controls/RadioButton.h"
#include "platform/system/Application.h"

namespace plat {

TRadioButton::TRadioButton(QWidget* parent, const QString& name) : QRadioButton(parent)
{
    setObjectName(name);
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked && !m_settingByCode && OnClick)
            guard(OnClick);
    });
}

void TRadioButton::setChecked(bool checked)
{
    if (checked == isChecked())
        return;
    m_settingByCode = true;
    QRadioButton::setChecked(checked);
    m_settingByCode = false;
    // Called without guard, so an exception from the handler reaches the caller of setChecked.
    if (checked && OnClick)
        OnClick();
}

} // namespace plat
