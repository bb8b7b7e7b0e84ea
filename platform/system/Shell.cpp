#include "platform/system/Shell.h"

#include "platform/system/Application.h"
#include "platform/system/Error.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace plat {

namespace {

// The top-level handler's box, shown when the handler's answer comes.
void report(const QString& failure)
{
    guard([&failure] { throw Error(failure); });
}

} // namespace

void shellOpen(const QUrl& url, const QString& failure)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    if (!QDesktopServices::openUrl(url))
        throw Error(failure);
#else
    // The desktop's handler is run and watched: its exit status says whether a program
    // took the address. It may run as long as the program it started (a browser outside
    // any desktop), so it is not waited for, and the viewer's end leaves it running.
    auto* handler = new QProcess;
    handler->setStandardOutputFile(QProcess::nullDevice());
    handler->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(handler, &QProcess::finished, handler, [handler, failure](int code, QProcess::ExitStatus status) {
        handler->deleteLater();
        if (status != QProcess::NormalExit || code != 0)
            report(failure);
    });
    QObject::connect(handler, &QProcess::errorOccurred, handler, [handler, failure](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        handler->deleteLater();
        report(failure);
    });
    handler->start(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)});
#endif
}

bool shellExecute(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace plat
