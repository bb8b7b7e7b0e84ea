#pragma once
#include <QString>
#include <QWidget>

namespace plat {

// A control's hint: shown as its tool tip and, for the status bar, as its status tip.
inline void setHint(QWidget* control, const QString& hint)
{
    control->setToolTip(hint);
    control->setStatusTip(hint);
}

inline QString hint(const QWidget* control) { return control->toolTip(); }

} // namespace plat
