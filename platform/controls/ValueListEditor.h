#pragma once
#include <QTableWidget>

namespace plat {

// A list of key/value rows under a title row. Rows are counted from 1 (row 0 is the title
// row); an empty list still shows one empty row, whose key and value are empty.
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
    // Removes every row.
    void Clear();
    // Adds a row at the end (append) or before the current row; returns its number.
    int InsertRow(const QString& key, const QString& value, bool append);
    void DeleteRow(int row);
    void setTitleCaptions(const QString& key, const QString& value);

private:
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    int m_count = 0;
};

} // namespace plat
