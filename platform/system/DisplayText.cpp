/*
 * Makes text that holds undecodable bytes readable on screen, using one byte-to-character lookup
 * for both raw bytes and the lone surrogates that stand for them.
 */
#include "platform/system/DisplayText.h"

namespace plat {

namespace {

// Windows-1252 from 0x80 to 0x9F; the five unassigned bytes show as U+FFFD.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

QChar windows1252(unsigned char byte)
{
    // Outside 0x80..0x9F the byte equals its code point: 0xE9 gives U+00E9, while 0x80 takes table
    // entry 0, U+20AC.
    return QChar(byte >= 0x80 && byte < 0xA0 ? Cp1252High[byte - 0x80] : char16_t(byte));
}

} // namespace

QString fromWindows1252(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = windows1252(static_cast<unsigned char>(bytes[i]));
    return out;
}

QString displayText(const QString& text)
{
    QString out = text;
    const qsizetype size = out.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = out.at(i).unicode();
        if (!QChar::isSurrogate(u))
            continue;
        // A complete pair is real text; skipping its low half keeps that half from being taken for
        // a lone one.
        if (QChar::isHighSurrogate(u) && i + 1 < size && out.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        // U+DC93 gives byte 0x93, table entry 19, shown as U+201C.
        if (u >= 0xDC80 && u <= 0xDCFF) {
            out[i] = windows1252(static_cast<unsigned char>(u - 0xDC00));
        } else {
            out[i] = QChar(char16_t(0xFFFD));
        }
    }
    return out;
}

} // namespace plat
