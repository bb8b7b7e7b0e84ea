#pragma once
#include <QByteArray>
#include <QString>

namespace plat {

// Paths are kept as strings whose bytes survive a round trip exactly: valid UTF-8
// decodes as text, every other byte becomes a lone surrogate U+DC80..U+DCFF.
QString decodeName(const QByteArray& bytes);
QByteArray encodeName(const QString& name);

// Text that is not UTF-8 (an ANSI collection line, say) is kept the same way.
inline QString decodeText(const QByteArray& bytes) { return decodeName(bytes); }
inline QByteArray encodeText(const QString& text) { return encodeName(text); }

bool fileExists(const QString& path);
// Whole file; raises "File not found" when it is missing, another message when unreadable.
QByteArray readFile(const QString& path);
// Writes to a new file in the same folder and renames it over the old one only when
// complete, keeping the old file's permissions. Raises "Unable to write to %s".
void writeFileReplacing(const QString& path, const QByteArray& data);
bool deleteFile(const QString& path);

// Extension from the last "." of the file name (not of a folder), with its dot; "" if none.
QString extractFileExt(const QString& path);
QString lowerExt(const QString& path);
// Folder of the running program (where its settings, frames and help are kept).
QString programDir();
QString programPath();

} // namespace plat
