#pragma once
#include <QLabel>

namespace plat {

// A line of plain text; its caption is shown as written (bytes that are no UTF-8 as
// their Windows-1252 characters).
class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr, const QString& name = QString());

    QString Caption() const { return text(); }
    void setCaption(const QString& caption);
};

} // namespace plat
