/*
 * Presents a QTreeWidget as a flat list of numbered nodes and hands its mouse events on to the
 * MouseEvents base. No index is stored: node and indexOf walk the whole tree on each call, so an
 * index holds only until a node is added before it. A delegate reads the hot-tracking flag
 * whenever a node is painted.
 */
#include "platform/controls/TreeView.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace plat {

namespace {

// Draws the node under the mouse underlined in the link colour while hot tracking is on.
class HotTrackDelegate : public QStyledItemDelegate {
public:
    HotTrackDelegate(TTreeView* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // Must come first: it fills in the font, palette and state that the lines below read and
        // change.
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_tree->HotTrack() && (option->state & QStyle::State_MouseOver)) {
            option->font.setUnderline(true);
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
        }
    }

private:
    TTreeView* m_tree;
};

} // namespace

TTreeView::TTreeView(QWidget* parent, const QString& name) : QTreeWidget(parent)
{
    setObjectName(name);
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(0, 0));
    // A view does not own its delegate; the tree passed as the parent deletes it.
    setItemDelegate(new HotTrackDelegate(this));
}

QList<QTreeWidgetItem*> TTreeView::nodesInOrder() const
{
    QList<QTreeWidgetItem*> nodes;
    // Goes depth first and includes collapsed nodes: a root A with child B, then a root C, give 0,
    // 1 and 2.
    for (QTreeWidgetItemIterator it(const_cast<TTreeView*>(this)); *it; ++it)
        nodes << *it;
    return nodes;
}

int TTreeView::addNode(int parent, const QString& text)
{
    // An index past the end also makes a root, since node returns null for it.
    QTreeWidgetItem* above = parent < 0 ? nullptr : node(parent);
    auto* item = above ? new QTreeWidgetItem(above) : new QTreeWidgetItem(this);
    item->setText(0, text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Looked up after the insertion, as the place depends on the tree: with roots 0 and 1, a child
    // added to 0 becomes 1 and the second root moves to 2.
    return indexOf(item);
}

int TTreeView::nodeCount() const { return int(nodesInOrder().size()); }

QTreeWidgetItem* TTreeView::node(int index) const
{
    const QList<QTreeWidgetItem*> nodes = nodesInOrder();
    return index >= 0 && index < nodes.size() ? nodes[index] : nullptr;
}

int TTreeView::indexOf(const QTreeWidgetItem* item) const
{
    return item ? int(nodesInOrder().indexOf(const_cast<QTreeWidgetItem*>(item))) : -1;
}

QString TTreeView::nodeText(int index) const
{
    const QTreeWidgetItem* item = node(index);
    return item ? item->text(0) : QString();
}

void TTreeView::setNodeText(int index, const QString& text)
{
    if (QTreeWidgetItem* item = node(index))
        item->setText(0, text);
}

int TTreeView::selectedIndex() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOf(selected.first());
}

void TTreeView::setSelectedIndex(int index)
{
    QTreeWidgetItem* item = node(index);
    if (!item) {
        // Qt keeps its current item here, but selectedIndex reads the selection and so gives -1.
        clearSelection();
        return;
    }
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    setCurrentItem(item);
}

void TTreeView::setHotTrack(bool on)
{
    m_hotTrack = on;
    setMouseTracking(on);
    viewport()->setAttribute(Qt::WA_Hover, on);
    // Repaints at once, so an underline already drawn goes away when tracking is turned off.
    viewport()->update();
}

QRect TTreeView::nodeRect(int index) const
{
    const QTreeWidgetItem* item = node(index);
    return item ? visualItemRect(item) : QRect();
}

void TTreeView::mousePressEvent(QMouseEvent* event)
{
    // Beside the nodes the selection stays as it is; on a node (or its button) the tree
    // selects, expands or collapses as usual.
    if (itemAt(event->position().toPoint()))
        QTreeWidget::mousePressEvent(event);
    else
        setFocus(Qt::MouseFocusReason);
    // Passed on last, after the tree has dealt with the press and updated its selection.
    mousePressed(event);
}

void TTreeView::mouseMoveEvent(QMouseEvent* event)
{
    QTreeWidget::mouseMoveEvent(event);
    mouseMoved(event);
}

void TTreeView::mouseReleaseEvent(QMouseEvent* event)
{
    QTreeWidget::mouseReleaseEvent(event);
    mouseReleased(event, viewport()->rect());
}

} // namespace plat
