#pragma once
#include <QToolButton>
#include <QWidget>
#include <functional>

namespace plat {

class TImageList;
class TMenuItem;
class TPopupMenu;

enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown };

// A tool button. Bound to a menu item, a click runs the item (while the item is enabled),
// then the button's own OnClick. A check button stays down while Down is set; a drop-down
// button's arrow opens its DropdownMenu.
class TToolButton : public QToolButton {
    Q_OBJECT
public:
    TToolButton(QWidget* parent, const QString& name, TToolButtonStyle style = TToolButtonStyle::tbsButton);

    TToolButtonStyle Style() const { return m_style; }
    TMenuItem* MenuItem() const { return m_menuItem; }
    void setMenuItem(TMenuItem* item) { m_menuItem = item; }
    void setDropdownMenu(TPopupMenu* menu);
    TPopupMenu* DropdownMenu() const { return m_dropdown; }
    int ImageIndex() const { return m_imageIndex; }
    void setImageIndex(int index, const TImageList* images);
    bool Down() const { return isChecked(); }
    void setDown(bool down) { setChecked(down); }
    QString Caption() const { return text(); }
    void setCaption(const QString& caption) { setText(caption); }

    // Runs the bound item, then OnClick (what a click on the button does).
    void Click();
    std::function<void()> OnClick;

protected:
    void nextCheckState() override;

private:
    TToolButtonStyle m_style;
    TMenuItem* m_menuItem = nullptr;
    TPopupMenu* m_dropdown = nullptr;
    int m_imageIndex = -1;
};

// A flat tool bar: buttons of one size from left to right, separators between them, and
// one control aligned to its right end.
class TToolBar : public QWidget {
    Q_OBJECT
public:
    TToolBar(QWidget* parent, const QString& name, int buttonWidth, int buttonHeight);

    void addButton(TToolButton* button, int width = 0);
    void addSeparator(int width);
    void alignRight(QWidget* control);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_buttonWidth, m_buttonHeight;
    int m_nextX = 0;
    QWidget* m_right = nullptr;
};

} // namespace plat
