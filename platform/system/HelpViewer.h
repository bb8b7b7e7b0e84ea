#pragma once
#include <QString>

namespace plat {

// Shows the table of contents of a help file with the desktop's viewer. Raises "File not
// found" when the file is missing; a message naming the page follows when no viewer
// takes it.
void showHelpContents(const QString& helpFile);

} // namespace plat
