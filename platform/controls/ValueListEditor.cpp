#include "platform/controls/ValueListEditor.h"

#include <QHeaderView>

namespace plat {

TValueListEditor::TValueListEditor(QWidget* parent, const QString& name) : QTableWidget(parent)
{
    setObjectName(name);
    setColumnCount(2);
    setRowCount(1);
    setTitleCaptions(QStringLiteral("Key"), QStringLiteral("Value"));
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
}

void TValueListEditor::setTitleCaptions(const QString& key, const QString& value)
{
    setHorizontalHeaderLabels({key, value});
}

QString TValueListEditor::cell(int row, int column) const
{
    if (row < 1 || row > m_count)
        return QString();
    const QTableWidgetItem* it = item(row - 1, column);
    return it ? it->text() : QString();
}

void TValueListEditor::setCell(int row, int column, const QString& text)
{
    if (row < 1 || row > m_count)
        return;
    QTableWidgetItem* it = item(row - 1, column);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - 1, column, it);
    }
    it->setText(text);
}

QString TValueListEditor::Keys(int row) const { return cell(row, 0); }
QString TValueListEditor::Values(int row) const { return cell(row, 1); }
void TValueListEditor::setKeys(int row, const QString& key) { setCell(row, 0, key); }
void TValueListEditor::setValues(int row, const QString& value) { setCell(row, 1, value); }

void TValueListEditor::Clear()
{
    clearContents();
    setRowCount(1);
    m_count = 0;
}

int TValueListEditor::InsertRow(const QString& key, const QString& value, bool append)
{
    int row = m_count + 1;
    if (!append && currentRow() >= 0 && currentRow() < m_count)
        row = currentRow() + 1;
    if (m_count > 0)
        insertRow(row - 1);
    ++m_count;
    setCell(row, 0, key);
    setCell(row, 1, value);
    return row;
}

void TValueListEditor::DeleteRow(int row)
{
    if (row < 1 || row > m_count)
        return;
    --m_count;
    if (m_count == 0) {
        clearContents();
        setRowCount(1);
    } else {
        removeRow(row - 1);
    }
}

} // namespace plat
