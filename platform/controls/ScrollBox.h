#pragma once
#include "platform/system/Colors.h"

#include <QWidget>

class QScrollBar;

namespace plat {

class TScrollBox;

// One bar of a scroll box: Visible says whether the box may scroll on this axis at all;
// Position is kept between 0 and the content's extent less the box's client size.
class TControlScrollBar {
public:
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    int Position() const { return m_position; }
    void setPosition(int position);
    // Largest position the content allows now (0 when hidden or when it fits).
    int Range() const { return m_max; }
    bool isShown() const { return m_shown; }

private:
    friend class TScrollBox;
    TScrollBox* m_box = nullptr;
    bool m_visible = true;
    bool m_shown = false;
    int m_position = 0;
    int m_max = 0;
};

// A box that scrolls its content: its children are placed on contents(), and the extent
// of the content is the right and bottom edge of its visible children.
class TScrollBox : public QWidget {
    Q_OBJECT
public:
    explicit TScrollBox(QWidget* parent = nullptr, const QString& name = QString());

    QWidget* contents() const { return m_contents; }
    TControlScrollBar& HorzScrollBar() { return m_horz; }
    TControlScrollBar& VertScrollBar() { return m_vert; }
    const TControlScrollBar& HorzScrollBar() const { return m_horz; }
    const TControlScrollBar& VertScrollBar() const { return m_vert; }

    TColor Color() const { return m_color; }
    void setColor(TColor color);

    // Size of the area the content is shown in (the box less the bars shown).
    QSize clientSize() const;
    // Lays the content and the bars out again; runs whenever the box or a child changes.
    void relayout();
    // Scrolls just far enough that the control, a part of the content, lies in view (its
    // top-left corner when it is larger than the view). A control that gets the focus is
    // brought into view this way.
    void ScrollInView(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* m_view;
    QWidget* m_contents;
    QScrollBar* m_horzBar;
    QScrollBar* m_vertBar;
    TControlScrollBar m_horz;
    TControlScrollBar m_vert;
    TColor m_color = clWindow;
    bool m_inLayout = false;
};

} // namespace plat
