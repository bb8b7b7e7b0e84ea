#include "platform/controls/CheckBox.h"
#include "platform/system/Application.h"

namespace plat {

TCheckBox::TCheckBox(QWidget* parent, const QString& name) : QCheckBox(parent)
{
    setObjectName(name);
    connect(this, &QCheckBox::toggled, this, [this] {
        if (OnClick)
            guard(OnClick);
    });
}

} // namespace plat
