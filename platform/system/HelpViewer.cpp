/*
 * Checks that the help file exists before handing it to the desktop, so a missing file raises and
 * a failed launch returns false.
 */
#include "platform/system/HelpViewer.h"

#include "platform/system/Error.h"
#include "platform/system/Files.h"

#include <QDesktopServices>
#include <QUrl>

namespace plat {

bool showHelpContents(const QString& helpFile)
{
    if (helpFile.isEmpty() || !fileExists(helpFile))
        throw Error(QString::fromLatin1(msg::FileNotFound));
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromLocal8Bit(encodeName(helpFile))));
}

} // namespace plat
