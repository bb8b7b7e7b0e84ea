#pragma once
#include <QKeyCombination>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

namespace plat {

class TImageList;

// A menu item: a command, a separator or a submenu. Its caption is shown as written
// ("&" marks the access key); its shortcut is shown beside it but is handled only by
// the shortcut router below, never by the menu itself.
class TMenuItem : public QObject {
    Q_OBJECT
public:
    enum Kind { Command, Submenu, Separator };

    // A root holds the items of a menu bar or pop-up menu; owner receives the hints.
    TMenuItem(QWidget* owner, const QString& name);
    TMenuItem(TMenuItem* parent, Kind kind, const QString& name, const QString& caption = QString(),
              QKeyCombination shortCut = QKeyCombination(), const QString& hint = QString());
    ~TMenuItem() override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);
    QKeyCombination ShortCut() const { return m_shortCut; }
    void setShortCut(QKeyCombination shortCut);
    QString Hint() const { return m_hint; }
    void setHint(const QString& hint);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Checked() const { return m_checked; }
    void setChecked(bool checked);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    int ImageIndex() const { return m_imageIndex; }
    void setImageIndex(int index, const TImageList* images);

    // Runs OnClick while the item is enabled.
    void Click();
    std::function<void()> OnClick;

    Kind kind() const { return m_kind; }
    TMenuItem* parentItem() const { return m_parent; }
    const std::vector<TMenuItem*>& items() const { return m_items; }
    // True when the item and every menu above it are enabled.
    bool reachable() const;
    // The item of this menu or of one below it that carries the shortcut, if any.
    TMenuItem* findShortCut(QKeyCombination shortCut);

    QAction* action() const { return m_action; }
    QMenu* menu() const { return m_menu; }

protected:
    // The hint of an item under the mouse goes to the owner, also from a pop-up menu.
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool passHint(QEvent* event);
    void updateText();
    QWidget* owner() const;

    Kind m_kind;
    TMenuItem* m_parent = nullptr;
    QWidget* m_owner = nullptr;
    std::vector<TMenuItem*> m_items;
    QAction* m_action = nullptr;
    QMenu* m_menu = nullptr;
    QString m_caption;
    QKeyCombination m_shortCut;
    QString m_hint;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_visible = true;
    int m_imageIndex = -1;
};

// The window's menu bar.
class TMainMenu : public QObject {
    Q_OBJECT
public:
    TMainMenu(QWidget* owner, const QString& name);
    TMenuItem* Items() const { return m_root; }
    // The bar that shows the top-level items (created on first use, owned by the owner).
    QMenuBar* menuBar();

private:
    QWidget* m_owner;
    TMenuItem* m_root;
    QMenuBar* m_bar = nullptr;
};

// A menu that pops up at a point (right click, drop-down button).
class TPopupMenu : public QObject {
    Q_OBJECT
public:
    TPopupMenu(QWidget* owner, const QString& name);
    TMenuItem* Items() const { return m_root; }
    QMenu* menu() const;
    void Popup(const QPoint& globalPos);

private:
    TMenuItem* m_root;
};

// Ties a pop-up menu to a control: a right click opens it, and its shortcuts count while
// the control (or one inside it) has the focus.
void setPopupMenu(QWidget* control, TPopupMenu* menu);
TPopupMenu* popupMenuOf(const QWidget* control);

// The key combination of a key press: the key with Shift, Ctrl and Alt.
QKeyCombination shortCutOf(const QKeyEvent* event);
// The virtual-key code of a key press (letters and digits as their capitals and digits,
// Enter 13, Esc 27, Space 32, arrows 37 to 40, keypad + 107 and - 109, F1 112 ...); 0
// for a key without one.
int virtualKeyCode(const QKeyEvent* event);

// The one shortcut router: a key combination that is the shortcut of an item of the
// focused control's pop-up menu, or else of the main menu, is taken by that item, which
// runs only when it and every menu above it are enabled. Returns true when taken; the
// key then goes no further.
bool routeShortCut(const QKeyEvent* event, TMainMenu* mainMenu, const QWidget* focus);

} // namespace plat
