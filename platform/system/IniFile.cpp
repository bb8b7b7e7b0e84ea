#include "platform/system/IniFile.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"

#include <QByteArray>
#include <QSet>
#include <optional>

namespace plat {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

QByteArrayView trimBlanks(QByteArrayView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

bool sameName(QByteArrayView fileName, const QString& name)
{
    return decodeText(fileName.toByteArray()).compare(name, Qt::CaseInsensitive) == 0;
}

// One line of the text: where it starts, where its text ends and where its line break
// (CR LF, LF or a lone CR; none on a last line without one) ends.
struct Line {
    qsizetype start = 0;
    qsizetype textEnd = 0;
    qsizetype end = 0;
};

Line lineAt(QByteArrayView text, qsizetype start)
{
    Line line{start, start, start};
    qsizetype i = start;
    const qsizetype size = text.size();
    const char* p = text.data();
    while (i < size && p[i] != '\n' && p[i] != '\r')
        ++i;
    line.textEnd = i;
    if (i < size)
        i += (p[i] == '\r' && i + 1 < size && p[i + 1] == '\n') ? 2 : 1;
    line.end = i;
    return line;
}

// The section name of a header line "[name]", or nothing when the line is no header.
std::optional<QByteArrayView> sectionName(QByteArrayView line)
{
    const QByteArrayView t = trimBlanks(line);
    if (!t.startsWith('['))
        return std::nullopt;
    qsizetype close = t.indexOf(']');
    if (close < 0)
        close = t.size();
    return trimBlanks(t.sliced(1, close - 1));
}

// The key name of a line "name=value", or nothing for comments and other lines.
std::optional<QByteArrayView> keyName(QByteArrayView line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    const QByteArrayView name = trimBlanks(line.first(eq));
    if (name.startsWith(';'))
        return std::nullopt;
    return name;
}

// Where a section and a key are in the text.
struct Location {
    bool header = false;     // the section is there
    bool key = false;        // and has the key
    Line keyLine;            // the key's line
    Line lastKey;            // last key line of the section (the header when none)
};

// One pass over the first section of the name, line by line, without copying the text:
// onHeader gets the header's line, onKey each key's line, its text and its name. Only the
// first section of a name counts; it ends at the next header.
template <class OnHeader, class OnKey>
void walkSection(QByteArrayView text, const QString& section, OnHeader onHeader, OnKey onKey)
{
    bool inSection = false;
    for (qsizetype pos = 0; pos < text.size();) {
        const Line line = lineAt(text, pos);
        pos = line.end;
        const QByteArrayView content = text.sliced(line.start, line.textEnd - line.start);
        if (const auto name = sectionName(content)) {
            if (inSection)
                return;
            if (sameName(*name, section)) {
                inSection = true;
                onHeader(line);
            }
            continue;
        }
        if (!inSection)
            continue;
        if (const auto name = keyName(content))
            onKey(line, content, *name);
    }
}

Location locate(QByteArrayView text, const QString& section, const QString& ident)
{
    Location at;
    walkSection(
        text, section,
        [&](const Line& header) {
            at.header = true;
            at.lastKey = header;
        },
        [&](const Line& line, QByteArrayView, QByteArrayView name) {
            at.lastKey = line;
            if (!at.key && sameName(name, ident)) {
                at.key = true;
                at.keyLine = line;
            }
        });
    return at;
}

// How the file is stored; the text is worked on as UTF-8 and written back the same way.
enum class Encoding { Utf8, Utf8Mark, Utf16LE, Utf16BE };

struct Text {
    Encoding encoding = Encoding::Utf8;
    QByteArray bytes;
};

const QByteArray Utf8Mark("\xEF\xBB\xBF");

Text decodeFile(const QByteArray& data)
{
    Text t;
    const bool le = data.startsWith("\xFF\xFE");
    if (le || data.startsWith("\xFE\xFF")) {
        t.encoding = le ? Encoding::Utf16LE : Encoding::Utf16BE;
        QString text;
        text.resize((data.size() - 2) / 2);
        const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + 2;
        for (qsizetype i = 0; i < text.size(); ++i, p += 2)
            text[i] = QChar(char16_t(le ? p[0] | (p[1] << 8) : (p[0] << 8) | p[1]));
        t.bytes = encodeText(text);
    } else if (data.startsWith(Utf8Mark)) {
        t.encoding = Encoding::Utf8Mark;
        t.bytes = data.mid(Utf8Mark.size());
    } else {
        t.bytes = data;
    }
    return t;
}

QByteArray encodeFile(Encoding encoding, const QByteArray& bytes)
{
    switch (encoding) {
    case Encoding::Utf8:
        return bytes;
    case Encoding::Utf8Mark:
        return Utf8Mark + bytes;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        break;
    }
    const bool le = encoding == Encoding::Utf16LE;
    const QString text = decodeText(bytes);
    QByteArray out;
    out.reserve(2 + 2 * text.size());
    out += le ? "\xFF\xFE" : "\xFE\xFF";
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out += le ? char(u & 0xFF) : char(u >> 8);
        out += le ? char(u >> 8) : char(u & 0xFF);
    }
    return out;
}

// The file's text; nothing when it is missing.
Text fileText(const QString& fileName)
{
    if (!fileExists(fileName))
        return Text();
    return decodeFile(readFile(fileName));
}

// The text reads take: that of the one reading, or the file's now. An unreadable file reads
// as a missing one.
Text readText(bool readOnce, const QByteArray& contents, const QString& fileName)
{
    if (readOnce)
        return decodeFile(contents);
    try {
        return fileText(fileName);
    } catch (const Error&) {
        return Text();
    }
}

// The text with the first non-blank byte of some of its lines made ';', which turns a
// line into a comment without moving any byte: every line, the section headers, or, in
// the sections that an earlier one of the same name hides (which no reader sees), their
// headers or their other lines.
enum class Lines { All, Headers, HiddenHeaders, HiddenKeys };
QByteArray deadened(QByteArray text, Lines which)
{
    QSet<QString> seen;
    bool hidden = false;
    for (qsizetype pos = 0; pos < text.size();) {
        const Line line = lineAt(text, pos);
        pos = line.end;
        const auto name = sectionName(QByteArrayView(text).sliced(line.start, line.textEnd - line.start));
        if (name) {
            const QString folded = decodeText(name->toByteArray()).toCaseFolded();
            hidden = seen.contains(folded);
            seen.insert(folded);
        }
        const bool dies = which == Lines::All || (which == Lines::Headers && name)
            || (which == Lines::HiddenHeaders && name && hidden) || (which == Lines::HiddenKeys && !name && hidden);
        qsizetype first = line.start;
        while (first < line.textEnd && isBlank(text[first]))
            ++first;
        if (dies && first < line.textEnd)
            text[first] = ';';
    }
    return text;
}

// The text with every '[' made ';': in it no line can start a section, wherever a line
// starts.
QByteArray withoutBrackets(QByteArray text)
{
    text.replace('[', ';');
    return text;
}

// The texts a file written over in place passes through on its way from oldText to
// newText, each differing from the one before in the runs of bytes that are written,
// first to last unless the step says otherwise. Whenever a writer is killed, the file reads with the old keys or the new ones and
// no line is damaged:
// - a copy of the new text is added after the end as comments and made live line by line,
//   each header before its keys (its sections repeat those in front, which come first, or
//   are new);
// - in front, the sections hidden by an earlier one of the same name (left by a writer
//   killed before, say) become comments, keys first: else the reader would fall on them
//   once the headers before them die;
// - the headers in front become comments, first to last, so that the copy is read, and so
//   does every '[', so that no mix of old and new bytes makes a header;
// - the front takes the new text with its headers, hidden sections and '[' as comments,
//   always ending in a line break before the copy; its '[' come back;
// - its headers come alive last to first, so that none takes the keys of the sections
//   after it, then the hidden sections.
// The caller then cuts the file to the new length.
QList<InPlaceStep> inPlaceSteps(const QByteArray& oldText, const QByteArray& newText, const QByteArray& eol)
{
    // Blank lines after the old end, so that the copy starts beyond the new end.
    QByteArray gap = eol;
    while (oldText.size() + gap.size() <= newText.size())
        gap += eol;
    const qsizetype front = oldText.size() + gap.size();
    // The copy's lines before its first header would join the last section in front: they
    // stay comments.
    QByteArray copy = newText;
    const QByteArray asComments = deadened(newText, Lines::All);
    for (qsizetype pos = 0; pos < copy.size();) {
        const Line line = lineAt(copy, pos);
        if (sectionName(QByteArrayView(copy).sliced(line.start, line.textEnd - line.start)))
            break;
        copy.replace(line.start, line.end - line.start, asComments.mid(line.start, line.end - line.start));
        pos = line.end;
    }
    const QByteArray filler(front - newText.size(), '\n');

    const QByteArray oldShown = deadened(oldText, Lines::HiddenKeys);
    const QByteArray oldAlone = deadened(oldShown, Lines::HiddenHeaders);
    const QByteArray oldDead = deadened(oldAlone, Lines::Headers);
    const QByteArray newKeys = deadened(newText, Lines::HiddenKeys);
    const QByteArray newAlone = deadened(newKeys, Lines::HiddenHeaders);
    const QByteArray newDead = deadened(newAlone, Lines::Headers);
    return {
        {oldText + gap + asComments},
        {oldText + gap + copy},
        {oldShown + gap + copy},
        {oldAlone + gap + copy},
        {oldDead + gap + copy},
        {withoutBrackets(oldDead) + gap + copy},
        {withoutBrackets(newDead) + filler + copy},
        {newDead + filler + copy},
        {newAlone + filler + copy, true},
        {newKeys + filler + copy},
        {newText + filler + copy},
    };
}

// The line break the file uses (that of its first line); LF for a file without one.
QByteArray lineEnding(QByteArrayView text)
{
    const Line first = lineAt(text, 0);
    return first.end > first.textEnd ? text.sliced(first.textEnd, first.end - first.textEnd).toByteArray()
                                     : QByteArrayLiteral("\n");
}

// The value of a key's line: the text after its first "=", blanks at both ends and one
// pair of enclosing quotes removed, at most MaxStringLength characters.
QString valueOf(QByteArrayView line)
{
    QByteArrayView value = trimBlanks(line.sliced(line.indexOf('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    QString result = decodeText(value.toByteArray());
    if (result.size() > TIniFile::MaxStringLength) {
        qsizetype cut = TIniFile::MaxStringLength;
        if (result[cut - 1].isHighSurrogate())
            --cut;
        result.truncate(cut);
    }
    return result;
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

TIniFile TIniFile::ReadOnce(QString fileName)
{
    TIniFile ini(std::move(fileName));
    ini.m_readOnce = true;
    try {
        if (fileExists(ini.m_fileName))
            ini.m_contents = readFile(ini.m_fileName);
    } catch (const Error&) {
        // an unreadable file reads as a missing one
    }
    return ini;
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& def) const
{
    const Text text = readText(m_readOnce, m_contents, m_fileName);
    const Location at = locate(text.bytes, section, ident);
    if (!at.key)
        return def;
    return valueOf(QByteArrayView(text.bytes).sliced(at.keyLine.start, at.keyLine.textEnd - at.keyLine.start));
}

QHash<QString, QString> TIniFile::ReadValues(const QString& section, const QStringList& idents) const
{
    QHash<QString, QStringList> wanted; // the names as compared, and as asked
    for (const QString& ident : idents)
        wanted[ident.toCaseFolded()] << ident;
    // The name of a key line as compared: ASCII names, the usual ones, without decoding.
    const auto folded = [](QByteArrayView name) {
        for (const char c : name)
            if (uchar(c) >= 0x80)
                return decodeText(name.toByteArray()).toCaseFolded();
        return QString::fromLatin1(name.toByteArray().toLower());
    };
    QHash<QString, QString> values;
    const Text text = readText(m_readOnce, m_contents, m_fileName);
    walkSection(
        text.bytes, section, [](const Line&) {},
        [&](const Line&, QByteArrayView content, QByteArrayView name) {
            const auto asked = wanted.constFind(folded(name));
            if (asked == wanted.cend() || values.contains(asked->first()))
                return;
            const QString value = valueOf(content);
            for (const QString& ident : *asked)
                values.insert(ident, value);
        });
    return values;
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

    Text text;
    try {
        text = fileText(m_fileName);
    } catch (const Error&) {
        fail(); // rewriting a file that cannot be read would lose it
    }
    const QByteArray& data = text.bytes;
    const QByteArray eol = lineEnding(data);
    const QByteArray encodedValue = encodeText(value);

    // The new text is the old one with one piece replaced or inserted.
    const Location at = locate(data, section, ident);
    qsizetype from, to;
    QByteArray piece;
    if (at.key) {
        // The key keeps its own spelling and line break; only the value changes.
        const QByteArrayView line = QByteArrayView(data).sliced(at.keyLine.start, at.keyLine.textEnd - at.keyLine.start);
        from = at.keyLine.start;
        to = at.keyLine.textEnd;
        piece = trimBlanks(line.first(line.indexOf('='))).toByteArray() + '=' + encodedValue;
    } else {
        from = to = at.header ? at.lastKey.end : data.size();
        // A last line without a break gets one before anything follows it.
        if (from > 0 && from == data.size() && data.back() != '\n' && data.back() != '\r')
            piece = eol;
        if (!at.header)
            piece += '[' + encodeText(section) + ']' + eol;
        piece += encodeText(ident) + '=' + encodedValue + eol;
    }
    QByteArray out;
    out.reserve(data.size() - (to - from) + piece.size());
    out.append(QByteArrayView(data).first(from));
    out.append(piece);
    out.append(QByteArrayView(data).sliced(to));
    writeFileReplacingOrInPlace(m_fileName, encodeFile(text.encoding, out), [&] {
        // A UTF-16 file would need these steps in its own characters: it is written in one go.
        QList<InPlaceStep> steps;
        if (!data.isEmpty() && text.encoding != Encoding::Utf16LE && text.encoding != Encoding::Utf16BE)
            for (const InPlaceStep& step : inPlaceSteps(data, out, eol))
                steps << InPlaceStep{encodeFile(text.encoding, step.text), step.lastFirst};
        return steps;
    });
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
