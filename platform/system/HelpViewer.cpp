/*
 * Turns an existing help file into a local file URL for shellOpen.
 */
#include "platform/system/HelpViewer.h"

#include "platform/system/Error.h"
#include "platform/system/Files.h"
#include "platform/system/Shell.h"

#include <QUrl>

namespace plat {

void showHelpContents(const QString& helpFile)
{
    if (helpFile.isEmpty() || !fileExists(helpFile))
        throw Error(QString::fromLatin1(msg::FileNotFound));
    // Outside Windows and macOS this returns before the handler answers; a failure is then
    // reported later, not thrown to the caller.
    shellOpen(QUrl::fromLocalFile(QString::fromLocal8Bit(encodeName(helpFile))),
              QStringLiteral("No program could show the help page %1").arg(helpFile));
}

} // namespace plat
