/*
 * Forwards Qt's activated signal, which setCurrentIndex does not send, to OnChange under guard;
 * picking the current item again sends it too.
 */
#include "platform/controls/ComboBox.h"
#include "platform/system/Application.h"

namespace plat {

TComboBox::TComboBox(QWidget* parent, const QString& name) : QComboBox(parent)
{
    setObjectName(name);
    setEditable(false);
    connect(this, &QComboBox::activated, this, [this] {
        if (OnChange)
            guard(OnChange);
    });
}

} // namespace plat
