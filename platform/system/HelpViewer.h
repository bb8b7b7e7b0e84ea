#pragma once
#include <QString>

namespace plat {

// Shows the table of contents of a help file with the desktop's viewer. Raises "File not
// found" when the file is missing; false when no viewer took it.
bool showHelpContents(const QString& helpFile);

} // namespace plat
