#include "platform/system/IniFile.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace plat {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArray trimBlanks(const QByteArray& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

bool sameName(const QByteArray& fileName, const QString& name)
{
    return decodeText(fileName).compare(name, Qt::CaseInsensitive) == 0;
}

// One line of the file: its text and the line break that ended it ("" on a last line
// without one).
struct Line {
    QByteArray text;
    QByteArray ending;
};

QList<Line> splitLines(const QByteArray& data)
{
    QList<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            lines.append({data.mid(start), QByteArray()});
            break;
        }
        qsizetype textEnd = nl;
        if (textEnd > start && data[textEnd - 1] == '\r')
            --textEnd;
        lines.append({data.mid(start, textEnd - start), data.mid(textEnd, nl + 1 - textEnd)});
        start = nl + 1;
    }
    return lines;
}

// The section name of a header line "[name]", or nothing when the line is no header.
std::optional<QByteArray> sectionName(const QByteArray& line)
{
    const QByteArray t = trimBlanks(line);
    if (!t.startsWith('['))
        return std::nullopt;
    qsizetype close = t.indexOf(']');
    if (close < 0)
        close = t.size();
    return trimBlanks(t.mid(1, close - 1));
}

// The key name of a line "name=value", or nothing for comments and other lines.
std::optional<QByteArray> keyName(const QByteArray& line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    const QByteArray name = trimBlanks(line.left(eq));
    if (name.startsWith(';'))
        return std::nullopt;
    return name;
}

// Where a section and a key are in the file.
struct Location {
    qsizetype header = -1;  // line of the section's header, -1 when there is no section
    qsizetype key = -1;     // line of the key, -1 when the section lacks it
    qsizetype lastKey = -1; // last key line of the section (the header when none)
};

Location locate(const QList<Line>& lines, const QString& section, const QString& ident)
{
    Location at;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i].text)) {
            if (at.header >= 0)
                break; // end of the section found first
            if (sameName(*name, section))
                at.header = at.lastKey = i;
            continue;
        }
        if (at.header < 0)
            continue;
        if (const auto name = keyName(lines[i].text)) {
            at.lastKey = i;
            if (at.key < 0 && sameName(*name, ident))
                at.key = i;
        }
    }
    return at;
}

QByteArray fileBytes(const QString& fileName)
{
    if (!fileExists(fileName))
        return QByteArray();
    return readFile(fileName);
}

// A UTF-8 byte-order mark before the first line: not part of it, and kept by a rewrite.
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

QByteArray withoutByteOrderMark(const QByteArray& data)
{
    return data.startsWith(ByteOrderMark) ? data.mid(ByteOrderMark.size()) : data;
}

} // namespace

bool tryStrToInt(const QString& text, int32_t& value, bool allowHex)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (allowHex) {
        if (text.mid(i, 1) == QLatin1String("$")) {
            base = 16;
            i += 1;
        } else if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
            base = 16;
            i += 2;
        }
    }
    if (i >= text.size())
        return false;
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * uint64_t(base) + uint64_t(digit);
        if (magnitude > limit)
            return false;
    }
    const uint32_t bits = uint32_t(magnitude);
    value = int32_t(negative ? 0u - bits : bits);
    return true;
}

int32_t StrToInt(const QString& text)
{
    int32_t value = 0;
    if (!tryStrToInt(text, value, false))
        throw Error(formatMessage(msg::InvalidInteger, text));
    return value;
}

TIniFile::TIniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const
{
    QList<Line> lines;
    try {
        lines = splitLines(withoutByteOrderMark(fileBytes(m_fileName)));
    } catch (const Error&) {
        return def; // an unreadable file reads as a missing one
    }
    const Location at = locate(lines, section, ident);
    if (at.key < 0)
        return def;
    const QByteArray& line = lines[at.key].text;
    QByteArray value = trimBlanks(line.mid(line.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    QString text = decodeText(value);
    if (text.size() > MaxStringLength) {
        qsizetype cut = MaxStringLength;
        if (text[cut - 1].isHighSurrogate())
            --cut;
        text.truncate(cut);
    }
    return text;
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& ident, int32_t def) const
{
    int32_t value = def;
    if (!tryStrToInt(ReadString(section, ident, QString()), value, true))
        return def;
    return value;
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool def) const
{
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    const auto fail = [this] { throw Error(formatMessage(msg::UnableToWrite, m_fileName)); };
    // A line break in a name or value would break the file apart.
    for (const QString* s : {&section, &ident, &value})
        if (s->contains(QLatin1Char('\n')) || s->contains(QLatin1Char('\r')))
            fail();

    QByteArray data;
    try {
        data = fileBytes(m_fileName);
    } catch (const Error&) {
        fail(); // rewriting a file that cannot be read would lose it
    }
    const bool byteOrderMark = data.startsWith(ByteOrderMark);
    if (byteOrderMark)
        data = data.mid(ByteOrderMark.size());
    QList<Line> lines = splitLines(data);
    // New lines end like the file's first line.
    const qsizetype firstBreak = data.indexOf('\n');
    const QByteArray eol = firstBreak > 0 && data[firstBreak - 1] == '\r' ? QByteArrayLiteral("\r\n")
                                                                           : QByteArrayLiteral("\n");
    const QByteArray encodedValue = encodeText(value);

    const Location at = locate(lines, section, ident);
    if (at.key >= 0) {
        // The key keeps its own spelling and line break; only the value changes.
        Line& line = lines[at.key];
        line.text = trimBlanks(line.text.left(line.text.indexOf('='))) + '=' + encodedValue;
    } else {
        QList<Line> added;
        if (at.header < 0)
            added.append({'[' + encodeText(section) + ']', eol});
        added.append({encodeText(ident) + '=' + encodedValue, eol});
        const qsizetype insertAt = at.header < 0 ? lines.size() : at.lastKey + 1;
        if (insertAt > 0 && lines[insertAt - 1].ending.isEmpty())
            lines[insertAt - 1].ending = eol;
        for (qsizetype i = 0; i < added.size(); ++i)
            lines.insert(insertAt + i, added[i]);
    }

    QByteArray out = byteOrderMark ? ByteOrderMark : QByteArray();
    out.reserve(data.size() + encodedValue.size() + 64);
    for (const Line& line : lines)
        out += line.text + line.ending;
    writeFileReplacing(m_fileName, out);
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int32_t value)
{
    WriteString(section, ident, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace plat
