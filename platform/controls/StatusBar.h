#pragma once
#include <QString>
#include <QWidget>
#include <vector>

namespace plat {

// A status bar of panels, each with a width and a text; panels are counted from 0.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr, const QString& name = QString());

    void addPanel(int width);
    int panelCount() const { return int(m_panels.size()); }
    int panelWidth(int index) const { return m_panels.at(size_t(index)).width; }
    QString panelText(int index) const { return m_panels.at(size_t(index)).text; }
    void setPanelText(int index, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Panel {
        int width;
        QString text;
    };
    std::vector<Panel> m_panels;
};

} // namespace plat
