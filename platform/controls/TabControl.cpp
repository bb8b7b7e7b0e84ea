#include "platform/controls/TabControl.h"
#include "platform/system/Application.h"

#include <QWheelEvent>

namespace plat {

TTabControl::TTabControl(QWidget* parent, const QString& name) : QTabBar(parent)
{
    setObjectName(name);
    setDrawBase(false);
    connect(this, &QTabBar::currentChanged, this, [this] {
        if (!m_settingByCode && OnChange)
            guard(OnChange);
    });
}

// The tabs change by a click or the keyboard only, never by the mouse wheel.
void TTabControl::wheelEvent(QWheelEvent* event) { event->ignore(); }

void TTabControl::setTabIndex(int index)
{
    m_settingByCode = true;
    setCurrentIndex(index);
    m_settingByCode = false;
}

} // namespace plat
