#pragma once
#include <QString>
#include <QWidget>

namespace plat {

// A control's hint: shown as its tool tip and, for the status bar, as its status tip.
// A hint is plain text: markup in it is shown as written, bytes that are no UTF-8 as
// their Windows-1252 characters.
void setHint(QWidget* control, const QString& hint);

inline QString hint(const QWidget* control) { return control->toolTip(); }

} // namespace plat
