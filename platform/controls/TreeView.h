#pragma once
#include "platform/controls/MouseEvents.h"

#include <QTreeWidget>

namespace plat {

// A tree of text nodes, addressed by absolute index: 0-based in tree order, every parent
// before its children. Node texts are not editable and no node has an icon. A click
// (left press and release in the tree, on a node or not) runs OnClick; a click beside
// the nodes keeps the selection, and moving the selection with the keyboard runs nothing.
// Hot tracking underlines the node under the mouse.
class TTreeView : public QTreeWidget, public MouseEvents {
    Q_OBJECT
public:
    explicit TTreeView(QWidget* parent = nullptr, const QString& name = QString());

    // Appends a node under parent (a root when parent is -1); returns its absolute index.
    int addNode(int parent, const QString& text);
    int nodeCount() const;
    QTreeWidgetItem* node(int index) const; // nullptr outside 0 .. nodeCount() - 1
    int indexOf(const QTreeWidgetItem* node) const;
    QString nodeText(int index) const;
    void setNodeText(int index, const QString& text);

    // The selected node's absolute index, -1 when none is selected.
    int selectedIndex() const;
    void setSelectedIndex(int index);

    bool HotTrack() const { return m_hotTrack; }
    void setHotTrack(bool on);

    // Where a node is drawn, in the tree's own coordinates (for clicks).
    QRect nodeRect(int index) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<QTreeWidgetItem*> nodesInOrder() const;
    bool m_hotTrack = false;
};

} // namespace plat
