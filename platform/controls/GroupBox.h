#pragma once
#include <QGroupBox>

namespace plat {

// A framed group of controls with an optional caption; children are placed by position
// from the box's top-left corner. The frame's top line runs at half the caption's height
// and the caption sits on it, 8 pixels from the left, over a gap in the line.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent = nullptr, const QString& name = QString());

    // Where the caption is drawn (empty without a caption) and the frame's top line.
    QRect captionRect() const;
    int frameTop() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace plat
