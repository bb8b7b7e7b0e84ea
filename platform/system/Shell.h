#pragma once
#include <QString>
#include <QStringList>

class QUrl;

namespace plat {

// Opens a web address, a "mailto:" address or a document with the desktop's handler
// (xdg-open). The handler answers later: when it reports that no program took the
// address, or cannot be run at all, the failure text is shown in a message box.
void shellOpen(const QUrl& url, const QString& failure);
// Starts a program detached, with its arguments passed as they are (no shell between);
// false when it could not be started.
bool shellExecute(const QString& program, const QStringList& arguments);

} // namespace plat
