#pragma once
#include <QByteArray>
#include <QString>

namespace plat {

// A text as it is shown on screen. Bytes of a file name or collection text that are no
// valid UTF-8 are kept in the text as stand-ins (see decodeName); on screen each shows
// as its Windows-1252 character, the 8-bit code page such collections were written in.
QString displayText(const QString& text);

// Bytes read as Windows-1252 (its five unassigned bytes as U+FFFD).
QString fromWindows1252(const QByteArray& bytes);

} // namespace plat
