#pragma once
#include <QString>
#include <QStringList>

namespace plat {

// Opens a web address, a "mailto:" address or a document with the desktop's handler
// (xdg-open); the result is ignored and nothing is reported when no handler answers.
void shellOpen(const QString& address);
// Starts a program detached, with its arguments passed as they are (no shell between).
bool shellExecute(const QString& program, const QStringList& arguments);

} // namespace plat
