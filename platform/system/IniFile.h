#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace plat {

// Text as a signed 32-bit integer: an optional sign, then decimal digits, or, when hex is
// allowed, hexadecimal digits after "$" or "0x" (up to 8, wrapping into the signed range).
// False when the text is not such a number or does not fit.
bool tryStrToInt(const QString& text, int32_t& value, bool allowHex);
// Decimal text as an integer; raises "'%s' is not a valid integer value".
int32_t StrToInt(const QString& text);

// An INI file read and written key by key, with the profile rules:
// - every read opens the file afresh (unless it is read once); a missing file, section
//   or key gives the default;
// - section and key names compare without regard to case; the first match counts;
// - a string is the text after the first "=", blanks at both ends and one pair of
//   enclosing quotes removed, at most 2047 characters;
// - integers are decimal or hexadecimal after "$" or "0x"; anything else gives the default;
// - booleans are integers (non-zero is true), written "1" and "0";
// - lines end in CR LF, LF or a lone CR; the file may be UTF-8 (with or without its mark)
//   or UTF-16 with its mark, and is written back in its own encoding; new lines end like
//   the file's first line;
// - a write replaces the key's line, adds a new key at the end of its section and a new
//   section at the end of the file; every other byte of the file stays as it was.
// A write that fails raises "Unable to write to %s" and leaves the old file whole. A file
// that cannot be replaced (its folder takes no new file) is written over in place, through
// texts that all read with the old keys or the new ones, so that a writer killed half-way
// damages no line (what it leaves after the new text, the reader ignores).
class TIniFile {
public:
    static constexpr int MaxStringLength = 2047;

    explicit TIniFile(QString fileName);
    // The same file read once, here: every read takes its text from this one reading
    // (a missing, unreadable or oversized file reads as an empty one). Writes go to the
    // file as usual.
    static TIniFile ReadOnce(QString fileName);
    // The raw bytes of that one reading; empty for a file read afresh at every read.
    const QByteArray& Contents() const { return m_contents; }

    const QString& FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& ident, const QString& def) const;
    // The strings of several keys of one section, in one pass over the text, by the rules
    // of ReadString; a key that is missing has no entry.
    QHash<QString, QString> ReadValues(const QString& section, const QStringList& idents) const;
    int32_t ReadInteger(const QString& section, const QString& ident, int32_t def) const;
    bool ReadBool(const QString& section, const QString& ident, bool def) const;

    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int32_t value);
    void WriteBool(const QString& section, const QString& ident, bool value);

private:
    QString m_fileName;
    bool m_readOnce = false;
    QByteArray m_contents;
};

} // namespace plat
