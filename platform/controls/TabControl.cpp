#include "platform/controls/TabControl.h"
#include "platform/system/Application.h"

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

void TTabControl::setTabIndex(int index)
{
    m_settingByCode = true;
    setCurrentIndex(index);
    m_settingByCode = false;
}

} // namespace plat
