#include "platform/controls/ValueListEditor.h"

#include "platform/system/Application.h"
#include "platform/system/DisplayText.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace plat {

namespace {

// Shows texts as they are shown everywhere else, and hands every typed character to the
// model at once, so the value is current while the cell is still being edited.
class ValueDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    std::function<void(QWidget*)> onEditorMade;

    QString displayText(const QVariant& value, const QLocale&) const override
    {
        return plat::displayText(value.toString());
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            QAbstractItemModel* model = const_cast<QAbstractItemModel*>(index.model());
            // A persistent index follows its cell when rows are inserted or removed and turns
            // invalid when the row goes, so typed text cannot land in another entry.
            const QPersistentModelIndex cell(index);
            connect(line, &QLineEdit::textEdited, line, [model, cell](const QString& text) {
                if (cell.isValid())
                    model->setData(cell, text, Qt::EditRole);
            });
        }
        if (onEditorMade)
            onEditorMade(editor);
        return editor;
    }
};

// A scope in which moves of the current cell are the list's own and report nothing.
struct Silent {
    // A depth rather than a flag lets scopes nest: InsertRow raises it to 1 and showCurrent to 2,
    // and when showCurrent ends it is 1 again, still silent.
    explicit Silent(int& depth) : d(depth) { ++d; }
    ~Silent() { --d; }
    int& d;
};

} // namespace

TValueListEditor::TValueListEditor(QWidget* parent, const QString& name) : QTableWidget(parent)
{
    setObjectName(name);
    setColumnCount(2);
    setRowCount(1);
    setTitleCaptions(QStringLiteral("Key"), QStringLiteral("Value"));
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    auto* delegate = new ValueDelegate(this);
    // The pointer is a QPointer, so it turns null by itself once the editor is deleted.
    delegate->onEditorMade = [this](QWidget* editor) { m_editor = editor; };
    setItemDelegate(delegate);
    setWordWrap(false);
    Clear();
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) {
                if (m_silent > 0 || row < 0)
                    return;
                // Editing happens in the value column only.
                if (column != 1) {
                    // Moving the cell sends this signal again; the scope keeps that second one
                    // quiet, and the move is reported once below.
                    Silent s(m_silent);
                    setCurrentCell(row, 1);
                }
                currentCellMoved(row + 1);
            });
}

void TValueListEditor::setTitleCaptions(const QString& key, const QString& value)
{
    setHorizontalHeaderLabels({key, value});
}

void TValueListEditor::setKeyColumnWidth(int width) { setColumnWidth(0, width); }

QString TValueListEditor::cell(int row, int column) const
{
    // Turns away the title row 0 and, in an empty list, the blank row 1 as well; both read as
    // empty text.
    if (row < 1 || row > m_count)
        return QString();
    const QTableWidgetItem* it = item(row - 1, column);
    return it ? it->data(Qt::EditRole).toString() : QString();
}

void TValueListEditor::setCell(int row, int column, const QString& text)
{
    if (row < 1 || row > m_count)
        return;
    QTableWidgetItem* it = item(row - 1, column);
    if (!it) {
        // Made complete before it joins the table, which then reports one change.
        it = new QTableWidgetItem;
        it->setData(Qt::EditRole, text);
        // The key is shown, never edited.
        if (column == 0)
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        setItem(row - 1, column, it);
        return;
    }
    it->setData(Qt::EditRole, text);
}

QString TValueListEditor::Keys(int row) const { return cell(row, 0); }
QString TValueListEditor::Values(int row) const { return cell(row, 1); }
void TValueListEditor::setKeys(int row, const QString& key) { setCell(row, 0, key); }
void TValueListEditor::setValues(int row, const QString& value) { setCell(row, 1, value); }

void TValueListEditor::Clear()
{
    Silent s(m_silent);
    endEdit();
    // Going down to 0 rows first drops the items of every row, the first one included.
    setRowCount(0);
    setRowCount(1);
    m_count = 0;
    // The blank row is no entry: nothing in it can be edited.
    for (int column = 0; column < 2; ++column) {
        auto* it = new QTableWidgetItem;
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        setItem(0, column, it);
    }
    m_row = 1;
    showCurrent();
}

int TValueListEditor::InsertRow(const QString& key, const QString& value, bool append)
{
    Silent s(m_silent);
    endEdit();
    // An append takes the number after the last entry. An insert takes the current row's number
    // and pushes that row down. In an empty list both give 1.
    int row = m_count + 1;
    if (!append && m_count > 0)
        row = m_row;
    // Only a list with entries needs a new widget row. In an empty one the blank items are
    // deleted, as takeItem hands over their ownership, and setCell makes new ones, whose value can
    // be edited.
    if (m_count > 0) {
        insertRow(row - 1);
    } else {
        // The blank row becomes the first entry.
        delete takeItem(0, 0);
        delete takeItem(0, 1);
    }
    // Has to be raised before the setCell calls, which ignore a row above the count.
    ++m_count;
    setCell(row, 0, key);
    setCell(row, 1, value);
    // The entry that was current stays current: inserting before row 2 of 3 makes the new entry 2
    // and m_row 3. A first entry leaves m_row at 1.
    if (!append && m_count > 1 && row <= m_row)
        ++m_row;
    showCurrent();
    return row;
}

void TValueListEditor::AppendRows(const QStringList& keys, const QStringList& values)
{
    const int n = int(std::min(keys.size(), values.size()));
    if (n == 0)
        return;
    Silent s(m_silent);
    endEdit();
    // The blank row becomes the first entry.
    if (m_count == 0) {
        delete takeItem(0, 0);
        delete takeItem(0, 1);
    }
    const int first = m_count + 1;
    setRowCount(m_count + n);
    m_count += n;
    // The new rows' cells are filled without a report each; the view hears of them at once.
    {
        const QSignalBlocker quiet(model());
        for (int i = 0; i < n; ++i) {
            setCell(first + i, 0, keys[i]);
            setCell(first + i, 1, values[i]);
        }
    }
    emit model()->dataChanged(model()->index(first - 1, 0), model()->index(first + n - 2, 1));
    showCurrent();
}

void TValueListEditor::DeleteRow(int row)
{
    if (row < 1 || row > m_count)
        return;
    // The last entry goes by way of Clear, which brings the blank row back.
    if (m_count == 1) {
        Clear();
        return;
    }
    Silent s(m_silent);
    endEdit();
    removeRow(row - 1);
    --m_count;
    // The count is already the new one. With 3 rows and row 3 current, deleting row 1 or row 3
    // gives 2. Deleting row 2 while it is current keeps 2, now the entry that followed.
    if (m_row > row || m_row > m_count)
        --m_row;
    showCurrent();
}

void TValueListEditor::ExchangeRows(int a, int b)
{
    if (a < 1 || a > m_count || b < 1 || b > m_count || a == b)
        return;
    endEdit();
    const QString keyA = Keys(a), valueA = Values(a);
    setCell(a, 0, Keys(b));
    setCell(a, 1, Values(b));
    setCell(b, 0, keyA);
    setCell(b, 1, valueA);
}

void TValueListEditor::endEdit()
{
    // What was typed is in the row already; the editor must not write it again into a row
    // that now holds another entry.
    if (m_editor && state() == QAbstractItemView::EditingState)
        closeEditor(m_editor, QAbstractItemDelegate::NoHint);
    m_editor = nullptr;
}

void TValueListEditor::setRow(int row)
{
    // The upper bound is never below 1, so in an empty list any number becomes 1, the blank row.
    row = std::clamp(row, 1, std::max(1, m_count));
    if (row == m_row)
        return;
    {
        Silent s(m_silent);
        m_row = row;
        showCurrent();
    }
    // Runs once the silent scope has ended, so moves of the cell made by the handler are not
    // swallowed.
    report();
}

void TValueListEditor::showCurrent()
{
    Silent s(m_silent);
    setCurrentCell(m_row - 1, 1);
}

void TValueListEditor::currentCellMoved(int row)
{
    // An equal row is a move between the columns of one row, which is no change of the current
    // row.
    if (row > std::max(1, m_count) || row == m_row)
        return;
    m_row = row;
    userReport();
}

void TValueListEditor::report()
{
    if (OnClick)
        OnClick();
}

void TValueListEditor::userReport()
{
    plat::guard([this] { report(); });
}

void TValueListEditor::mousePressEvent(QMouseEvent* event)
{
    // The base call can move the current cell and so change m_row, hence the copy taken before it.
    // A press beside the cells has no valid index and reports nothing.
    const int before = m_row;
    QTableWidget::mousePressEvent(event);
    // A click that moved the current row has reported already.
    if (event->button() == Qt::LeftButton && m_row == before && indexAt(event->position().toPoint()).isValid())
        userReport();
}

} // namespace plat
