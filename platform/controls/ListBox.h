#pragma once
#include <QListWidget>
#include <functional>

namespace plat {

// A list of text items with one choice at most. OnClick runs when the user chooses an
// item; setting ItemIndex by code runs nothing.
class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr, const QString& name = QString());

    // The chosen item, or -1.
    int ItemIndex() const { return currentRow(); }
    void setItemIndex(int index);
    // Height of every item in pixels (of the items present).
    void setItemHeight(int height);

    std::function<void()> OnClick;

private:
    bool m_settingByCode = false;
    int m_itemHeight = 0;
};

} // namespace plat
