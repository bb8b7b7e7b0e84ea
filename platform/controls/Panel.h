#pragma once
#include "platform/system/Colors.h"

#include <QWidget>

namespace plat {

// A plain panel filled with its colour; holds other controls.
class TPanel : public QWidget {
    Q_OBJECT
public:
    explicit TPanel(QWidget* parent = nullptr, const QString& name = QString());

    TColor Color() const { return m_color; }
    void setColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color = clBtnFace;
};

} // namespace plat
