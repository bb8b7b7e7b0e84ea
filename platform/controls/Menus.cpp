/*
 * Builds menu bars and pop-up menus from a tree of items, each wrapping a Qt action or a submenu.
 * The root item of a tree knows the owner widget, and the others find it through their parents.
 * Shortcuts are only written into the item texts; a form's key handling has to call routeShortCut,
 * which searches the pop-up menus around the focus and then the main menu. Mouse choices and
 * shortcuts both end in Click, which runs the item's handler.
 */
#include "platform/controls/Menus.h"

#include "platform/controls/ImageList.h"
#include "platform/system/Application.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVariant>

namespace plat {

// Makes the root of a tree: it has no parent item and is the one that stores the owner widget.
TMenuItem::TMenuItem(QWidget* owner, const QString& name) : m_kind(Submenu), m_owner(owner)
{
    setObjectName(name);
    m_menu = new QMenu(owner);
    m_menu->setObjectName(name);
    m_action = m_menu->menuAction();
    m_menu->installEventFilter(this);
}

// The parent must be a root or a Submenu, because the new action is added to its m_menu, which
// other kinds do not create.
TMenuItem::TMenuItem(TMenuItem* parent, Kind kind, const QString& name, const QString& caption,
                     QKeyCombination shortCut, const QString& hint)
    : QObject(parent), m_kind(kind), m_parent(parent), m_caption(caption), m_shortCut(shortCut),
      m_hint(hint)
{
    setObjectName(name);
    if (kind == Submenu) {
        // owner() already works here, since m_parent was set in the initializer list.
        m_menu = new QMenu(owner());
        m_menu->setObjectName(name);
        m_action = m_menu->menuAction();
        m_menu->installEventFilter(this);
    } else {
        m_action = new QAction(this);
        m_action->setSeparator(kind == Separator);
        // Qt has already flipped a checkable action when triggered arrives. Setting it back to
        // m_checked lets the handler see the old state and choose the new one through setChecked.
        connect(m_action, &QAction::triggered, this, [this] {
            // The check mark is the handler's to set.
            m_action->setChecked(m_checked);
            guard([this] { Click(); });
        });
    }
    m_action->setObjectName(name);
    m_action->setStatusTip(hint);
    updateText();
    parent->m_items.push_back(this);
    parent->m_menu->addAction(m_action);
}

// Menus belong to the owner widget and go with it.
TMenuItem::~TMenuItem() = default;

// A menu shows the hint of the item under the mouse by sending it to the widget that
// opened the menu. A menu of the menu bar has one; a pop-up menu has none, and the hint
// then reaches the item itself (a command) or its submenu's window (a submenu), neither
// of which lies inside the owner: both pass it on to the owner.
bool TMenuItem::passHint(QEvent* event)
{
    if (event->type() != QEvent::StatusTip)
        return false;
    QWidget* target = owner();
    if (!target)
        return false;
    // The owner gets an event of its own with the same text; returning true then ends the handling
    // of the first one.
    QStatusTipEvent tip(static_cast<QStatusTipEvent*>(event)->tip());
    QCoreApplication::sendEvent(target, &tip);
    return true;
}

bool TMenuItem::event(QEvent* event) { return passHint(event) || QObject::event(event); }

bool TMenuItem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menu && passHint(event))
        return true;
    return QObject::eventFilter(watched, event);
}

QWidget* TMenuItem::owner() const
{
    const TMenuItem* item = this;
    while (item->m_parent)
        item = item->m_parent;
    return item->m_owner;
}

// Qt menus show what follows the tab in the shortcut column, so "Open" with Ctrl+O becomes "Open",
// a tab and "Ctrl+O". The action itself gets no shortcut, so Qt does not fire the key a second
// time beside routeShortCut. A combination of 0 means none.
void TMenuItem::updateText()
{
    QString text = m_caption;
    if (m_shortCut.toCombined() != 0)
        text += QLatin1Char('\t') + QKeySequence(m_shortCut).toString(QKeySequence::NativeText);
    m_action->setText(text);
}

void TMenuItem::setCaption(const QString& caption)
{
    m_caption = caption;
    updateText();
}

void TMenuItem::setShortCut(QKeyCombination shortCut)
{
    m_shortCut = shortCut;
    updateText();
}

void TMenuItem::setHint(const QString& hint)
{
    m_hint = hint;
    m_action->setStatusTip(hint);
}

// Holds this item's own state only; reachable combines it with the states of the menus above.
void TMenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    m_action->setEnabled(enabled);
}

void TMenuItem::setChecked(bool checked)
{
    // An item becomes checkable at the first call, even one with false, and stays so.
    m_checked = checked;
    m_action->setCheckable(true);
    m_action->setChecked(checked);
}

void TMenuItem::setVisible(bool visible)
{
    // Hiding does not turn off a shortcut: neither findShortCut nor reachable looks at m_visible.
    m_visible = visible;
    m_action->setVisible(visible);
}

void TMenuItem::setImageIndex(int index, const TImageList* images)
{
    m_imageIndex = index;
    m_action->setIcon(images && index >= 0 ? images->icon(index) : QIcon());
}

void TMenuItem::Click()
{
    // Looks at this item only. A disabled menu above it does not stop a direct call, which is why
    // routeShortCut asks reachable first.
    if (m_enabled && OnClick)
        OnClick();
}

bool TMenuItem::reachable() const
{
    for (const TMenuItem* item = this; item; item = item->m_parent)
        if (!item->m_enabled)
            return false;
    return true;
}

// Searches depth first in the order the items were added, so the first of two equal shortcuts
// wins. Disabled items are found too; the caller decides what that means.
TMenuItem* TMenuItem::findShortCut(QKeyCombination shortCut)
{
    for (TMenuItem* item : m_items) {
        if (item->m_kind == Command && item->m_shortCut.toCombined() != 0
            && item->m_shortCut == shortCut)
            return item;
        if (item->m_kind == Submenu)
            if (TMenuItem* found = item->findShortCut(shortCut))
                return found;
    }
    return nullptr;
}

TMainMenu::TMainMenu(QWidget* owner, const QString& name)
    : QObject(owner), m_owner(owner), m_root(new TMenuItem(owner, name))
{
    setObjectName(name);
    // The item tree now goes with this object, while its QMenu still belongs to the owner widget.
    m_root->setParent(this);
}

namespace {

// Keeps the form's keys with the form: once a menu of the bar has closed, the keyboard
// focus goes back to the form, and an Esc that reaches the bar while none of its menus
// is open goes to the form as well, so the form's key handler sees it.
class MenuBarFocus : public QObject {
public:
    MenuBarFocus(QMenuBar* bar, QWidget* owner) : QObject(bar), m_bar(bar), m_owner(owner)
    {
        bar->installEventFilter(this);
    }

    void watch(QMenu* menu)
    {
        QObject::connect(menu, &QMenu::aboutToHide, this, [this] {
            // While aboutToHide runs, the menu is still open. The zero timer puts the check off
            // until it has closed; if the user merely moved on to the next menu, a pop-up is
            // active by then and the focus stays.
            QTimer::singleShot(0, this, [this] {
                if (!QApplication::activePopupWidget() && m_bar->hasFocus())
                    m_owner->setFocus(Qt::OtherFocusReason);
            });
        });
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // An open menu needs Esc for itself, to close.
        if (event->type() != QEvent::KeyPress || QApplication::activePopupWidget())
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape)
            return false;
        m_owner->setFocus(Qt::OtherFocusReason);
        QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                       ushort(key->count()));
        QCoreApplication::sendEvent(m_owner, &copy);
        return true;
    }

private:
    QMenuBar* m_bar;
    QWidget* m_owner;
};

} // namespace

QMenuBar* TMainMenu::menuBar()
{
    // The bar is filled once, from the top-level items present at the first call, so the menu has
    // to be built before that.
    if (!m_bar) {
        m_bar = new QMenuBar(m_owner);
        m_bar->setObjectName(objectName());
        m_bar->setFocusPolicy(Qt::NoFocus);
        // Keeps the bar inside the window on systems that would show it elsewhere, such as macOS.
        m_bar->setNativeMenuBar(false);
        auto* focus = new MenuBarFocus(m_bar, m_owner);
        for (TMenuItem* item : m_root->items()) {
            m_bar->addAction(item->action());
            if (item->menu())
                focus->watch(item->menu());
        }
    }
    return m_bar;
}

TPopupMenu::TPopupMenu(QWidget* owner, const QString& name)
    : QObject(owner), m_root(new TMenuItem(owner, name))
{
    setObjectName(name);
    m_root->setParent(this);
}

QMenu* TPopupMenu::menu() const { return m_root->menu(); }

void TPopupMenu::Popup(const QPoint& globalPos) { m_root->menu()->popup(globalPos); }

static const char* const PopupProperty = "plat_popupMenu";

void setPopupMenu(QWidget* control, TPopupMenu* menu)
{
    // Stored as QObject*, the type popupMenuOf reads back before casting down. A null menu, like a
    // property never set, makes popupMenuOf return null. The property neither owns the menu nor
    // notices its deletion, so the menu must last as long as it is looked up.
    control->setProperty(PopupProperty, QVariant::fromValue(static_cast<QObject*>(menu)));
}

TPopupMenu* popupMenuOf(const QWidget* control)
{
    return qobject_cast<TPopupMenu*>(control->property(PopupProperty).value<QObject*>());
}

QKeyCombination shortCutOf(const QKeyEvent* event)
{
    // Drops the keypad flag, among others; with it, a key from the keypad would never equal a
    // stored shortcut.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    int key = event->key();
    // Qt reports Shift+Tab as Backtab. With Shift kept in mods, the result equals a shortcut
    // written as Shift+Tab.
    if (key == Qt::Key_Backtab)
        key = Qt::Key_Tab;
    return QKeyCombination(mods, Qt::Key(key));
}

// Translates a Qt key to its Windows virtual-key number, or 0 for a key not covered.
int virtualKeyCode(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // Has to come before the general digit test: 5 on the keypad gives 96 + 5 = 101, while 5 in
    // the main row gives 48 + 5 = 53. Keypad keys not listed here, such as Enter, go on to the
    // tests below.
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: case Qt::Key_Comma: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return 48 + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: case Qt::Key_Backtab: return 9;
    case Qt::Key_Return: case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Plus: case Qt::Key_Equal: return 187;
    case Qt::Key_Minus: return 189;
    default: return 0;
    }
}

bool routeShortCut(const QKeyEvent* event, TMainMenu* mainMenu, const QWidget* focus)
{
    const QKeyCombination combo = shortCutOf(event);
    if (combo.key() == Qt::Key_unknown || combo.key() == 0)
        return false;
    TMenuItem* item = nullptr;
    // Climbs from the focused control to its window and no further, so the nearest pop-up menu
    // with the shortcut wins and menus of an owning window are not searched.
    for (const QWidget* w = focus; w && !item; w = w->isWindow() ? nullptr : w->parentWidget())
        if (TPopupMenu* popup = popupMenuOf(w))
            item = popup->Items()->findShortCut(combo);
    if (!item && mainMenu)
        item = mainMenu->Items()->findShortCut(combo);
    if (!item)
        return false;
    if (item->reachable())
        guard([item] { item->Click(); });
    // A shortcut that was found counts as used even when its item is disabled, so the caller can
    // keep the key from doing anything else.
    return true;
}

} // namespace plat
