#pragma once
#include <QTabBar>
#include <functional>

namespace plat {

// A row of tabs that owns no pages: OnChange runs when the user picks another tab, and the
// handler shows the page that belongs to it.
class TTabControl : public QTabBar {
    Q_OBJECT
public:
    explicit TTabControl(QWidget* parent = nullptr, const QString& name = QString());

    int TabIndex() const { return currentIndex(); }
    void setTabIndex(int index);

    std::function<void()> OnChange;

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_settingByCode = false;
};

} // namespace plat
