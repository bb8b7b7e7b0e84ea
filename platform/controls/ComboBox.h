#pragma once
#include <QComboBox>
#include <functional>

namespace plat {

// A fixed drop-down list. OnChange runs when the user selects an item, not when code
// sets the item index.
class TComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TComboBox(QWidget* parent = nullptr, const QString& name = QString());

    int ItemIndex() const { return currentIndex(); }
    void setItemIndex(int index) { setCurrentIndex(index); }

    std::function<void()> OnChange;
};

} // namespace plat
