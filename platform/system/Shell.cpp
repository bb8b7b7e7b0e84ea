#include "platform/system/Shell.h"

#include "platform/system/Files.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace plat {

void shellOpen(const QString& address)
{
    // A handler registered for the scheme, or the platform's own URL service; where the
    // platform has none, the desktop's URL handler directly. Its answer is not awaited.
    const QUrl url = QUrl::fromUserInput(address);
    if (!QDesktopServices::openUrl(url))
        QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
}

bool shellExecute(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace plat
