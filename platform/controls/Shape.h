#pragma once
#include "platform/system/Colors.h"

#include <QWidget>

namespace plat {

// A rectangle: an outline one pixel wide in the pen colour, filled with the brush colour.
class TShape : public QWidget {
    Q_OBJECT
public:
    explicit TShape(QWidget* parent = nullptr, const QString& name = QString());

    TColor PenColor() const { return m_pen; }
    void setPenColor(TColor color);
    TColor BrushColor() const { return m_brush; }
    void setBrushColor(TColor color);
    void setTop(int top) { move(x(), top); }
    void setLeft(int left) { move(left, y()); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_pen = clBlack;
    TColor m_brush = clWhite;
};

} // namespace plat
