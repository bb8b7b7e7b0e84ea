/*
 * Gives tool buttons that can carry out a menu item's action, and a bar that places them at fixed
 * coordinates without a layout. A Qt click reaches Click through guard; Click runs the bound item
 * first and the button's handler after it. The bar keeps a running x position, so buttons and
 * separators stand in the order in which they are added.
 */
#include "platform/controls/ToolBar.h"

#include "platform/controls/ImageList.h"
#include "platform/controls/Menus.h"
#include "platform/system/Application.h"

namespace plat {

TToolButton::TToolButton(QWidget* parent, const QString& name, TToolButtonStyle style)
    : QToolButton(parent), m_style(style)
{
    setObjectName(name);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Every style can be held down by code; only a check button toggles on a click.
    setCheckable(true);
    connect(this, &QToolButton::clicked, this, [this] { guard([this] { Click(); }); });
}

void TToolButton::nextCheckState()
{
    if (m_style == TToolButtonStyle::tbsCheck)
        QToolButton::nextCheckState();
}

void TToolButton::setDropdownMenu(TPopupMenu* menu)
{
    m_dropdown = menu;
    setMenu(menu ? menu->menu() : nullptr);
    setPopupMode(QToolButton::MenuButtonPopup);
}

void TToolButton::setImageIndex(int index, const TImageList* images)
{
    // The index is kept even without an image list; the icon is then cleared, while the icon size
    // stays as it was.
    m_imageIndex = index;
    setIcon(images ? images->icon(index) : QIcon());
    if (images)
        setIconSize(QSize(images->Width(), images->Height()));
}

void TToolButton::Click()
{
    if (m_menuItem)
        m_menuItem->Click();
    if (OnClick)
        OnClick();
}

TToolBar::TToolBar(QWidget* parent, const QString& name, int buttonWidth, int buttonHeight)
    : QWidget(parent), m_buttonWidth(buttonWidth), m_buttonHeight(buttonHeight)
{
    setObjectName(name);
    setFocusPolicy(Qt::NoFocus);
}

void TToolBar::addButton(TToolButton* button, int width)
{
    button->setParent(this);
    // A width of 0 or less stands for the bar's standard width.
    const int w = width > 0 ? width : m_buttonWidth;
    button->setGeometry(m_nextX, 0, w, m_buttonHeight);
    m_nextX += w;
}

void TToolBar::addSeparator(int width) { m_nextX += width; }

void TToolBar::alignRight(QWidget* control)
{
    m_right = control;
    control->setParent(this);
    control->setGeometry(width() - control->width(), 0, control->width(), m_buttonHeight);
}

void TToolBar::resizeEvent(QResizeEvent*)
{
    if (m_right)
        m_right->move(width() - m_right->width(), 0);
}

} // namespace plat
