#pragma once
#include <QPointer>
#include <QStringList>
#include <QTableWidget>
#include <functional>

namespace plat {

// A list of key/value rows under a title row. Rows are counted from 1 (row 0 is the title
// row); an empty list still shows one blank row, which is no entry and cannot be edited.
// Every row is an independent pair: keys may repeat and may hold any character.
// Only the value column is edited, in place; what is typed is the row's value at once.
// There is always a current row (1 to Count, or the blank row 1). OnClick reports a click
// on the list and every change of the current row, by the user (mouse, arrow keys) or by
// setRow (whose report raises what OnClick raises); removing, inserting or exchanging rows
// does not report.
class TValueListEditor : public QTableWidget {
    Q_OBJECT
public:
    explicit TValueListEditor(QWidget* parent = nullptr, const QString& name = QString());

    // Number of rows holding a key and a value.
    int Count() const { return m_count; }
    // Rows shown, the title row included.
    int RowCount() const { return 1 + std::max(1, m_count); }
    QString Keys(int row) const;
    QString Values(int row) const;
    void setKeys(int row, const QString& key);
    void setValues(int row, const QString& value);
    // Removes every row; the blank row becomes current.
    void Clear();
    // Adds a row at the end (append) or before the current row; returns its number.
    int InsertRow(const QString& key, const QString& value, bool append);
    // Adds rows at the end, as InsertRow with append does for each pair, in one go.
    void AppendRows(const QStringList& keys, const QStringList& values);
    // Removes a row; the row that followed it becomes current, or the new last row.
    void DeleteRow(int row);
    // The two rows change places; the current row number stays.
    void ExchangeRows(int a, int b);
    void setTitleCaptions(const QString& key, const QString& value);
    void setKeyColumnWidth(int width);

    int Row() const { return m_row; }
    void setRow(int row);

    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Puts the widget's current cell on the value column of the current row.
    void showCurrent();
    // Closes the cell editor, if one is open, without writing its text again.
    void endEdit();
    void currentCellMoved(int row);
    void report();
    // A report caused by the user: an error is shown by the top-level handler.
    void userReport();
    int m_count = 0;
    int m_row = 1;
    QPointer<QWidget> m_editor; // the cell editor last made
    int m_silent = 0; // while above 0, moves of the current cell are the list's own
};

} // namespace plat
