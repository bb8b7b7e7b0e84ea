/*
 * Feeds row changes in a Qt list to OnClick, with m_settingByCode telling the setter's own changes
 * from the user's.
 */
#include "platform/controls/ListBox.h"
#include "platform/system/Application.h"

namespace plat {

TListBox::TListBox(QWidget* parent, const QString& name) : QListWidget(parent)
{
    setObjectName(name);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!m_settingByCode && OnClick)
            guard(OnClick);
    });
}

void TListBox::setItemIndex(int index)
{
    // setCurrentRow emits currentRowChanged before it returns, so the flag need only be up around
    // this call.
    m_settingByCode = true;
    setCurrentRow(index);
    m_settingByCode = false;
}

void TListBox::setItemHeight(int height)
{
    m_itemHeight = height;
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(0, height));
}

} // namespace plat
