#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace plat {

// Paths are kept as strings whose bytes survive a round trip exactly: valid UTF-8
// decodes as text, every other byte becomes a lone surrogate U+DC80..U+DCFF.
QString decodeName(QByteArrayView bytes);
QByteArray encodeName(const QString& name);

// Text that is not UTF-8 (an ANSI collection line, say) is kept the same way.
inline QString decodeText(QByteArrayView bytes) { return decodeName(bytes); }
inline QByteArray encodeText(const QString& text) { return encodeName(text); }

// No file has a name with a NUL in it: such a path names none.
bool fileExists(const QString& path);
// fileExists for each path of a list, in its order.
std::vector<bool> filesExist(const QStringList& paths);
// Whole regular file of at most 1 GiB; raises "File not found: <path>" when it is missing,
// another message naming the file when it is unreadable, not a regular file or larger.
QByteArray readFile(const QString& path);
// Writes to a new file in the same folder and renames it over the old one only when
// complete, keeping the old file's owner, group and permissions exactly. A link is
// followed only when it belongs to the running user or to root; a dangling link, a file
// with other hard links, or a file whose owner could not be kept is refused. Raises
// "Unable to write to %s" and leaves the old file whole.
void writeFileReplacing(const QString& path, const QByteArray& data);
// The same, except that a file which cannot be replaced (its folder takes no new file, its
// owner could not be kept) is written over in place. In place the file passes through the
// steps in order (each the whole file's text at that point; asked for only then), then
// takes data and is cut to data's length; only the bytes that differ from the file's text
// before are written, each run of them by itself, first to last or, for a step that says
// so, last to first. On failure it goes back through the same steps, each written in the
// other order, and is cut to its old length. Steps chosen so that every text between two
// of them reads right keep a reader right whenever the writer is killed.
struct InPlaceStep {
    QByteArray text;
    bool lastFirst = false;
};
void writeFileReplacingOrInPlace(const QString& path, const QByteArray& data,
                                 const std::function<QList<InPlaceStep>()>& steps = {});
bool deleteFile(const QString& path);

// Extension from the last "." of the file name (not of a folder), with its dot; "" if none.
QString extractFileExt(const QString& path);
QString lowerExt(const QString& path);
// Folder of the running program (where its settings, frames and help are kept).
QString programDir();
QString programPath();

} // namespace plat
