#pragma once
#include "platform/controls/MouseEvents.h"

#include <QLabel>

namespace plat {

// A line of plain text; its caption is shown as written (bytes that are no UTF-8 as
// their Windows-1252 characters).
// A label with mouse handlers takes the mouse; without any, the mouse goes on to what
// lies beneath. An auto-sized label takes the size of its caption whenever the caption or
// the font changes.
class TLabel : public QLabel, public MouseEvents {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr, const QString& name = QString());

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

protected:
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool handlesMouse() const { return OnClick || OnMouseDown || OnMouseMove || OnMouseUp; }
    bool m_autoSize = false;
};

// An auto-sized label named `name` on `parent` at left, top.
TLabel* autoSizedLabel(QWidget* parent, const char* name, int left, int top, const QString& caption);

} // namespace plat
