#pragma once
#include <QGroupBox>

namespace plat {

// A framed group of controls with an optional caption; children are placed by position.
class TGroupBox : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBox(QWidget* parent = nullptr, const QString& name = QString()) : QGroupBox(parent)
    {
        setObjectName(name);
    }
};

} // namespace plat
