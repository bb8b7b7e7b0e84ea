#include "platform/system/Shell.h"

#include "platform/system/Files.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace plat {

void shellOpen(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    QDesktopServices::openUrl(url);
}

bool shellExecute(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace plat
