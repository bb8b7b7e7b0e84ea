/*
 * Builds the texts of errors and lets several failing steps end in one Error that joins their
 * messages.
 */
#include "platform/system/Error.h"

namespace plat {

// m_message is declared before m_utf8, so the conversion reads the text already moved in.
Error::Error(QString message)
    : m_message(std::move(message)), m_utf8(m_message.toUtf8())
{
}

QString formatMessage(const char* text, const QString& arg)
{
    QString s = QString::fromUtf8(text);
    const qsizetype at = s.indexOf(QLatin1String("%s"));
    if (at >= 0)
        s.replace(at, 2, arg);
    return s;
}

QString namingFile(const QString& message, const QString& path)
{
    if (path.isEmpty() || message.contains(path))
        return message;
    return message + QStringLiteral(": ") + path;
}

void ErrorList::collect(const std::function<void()>& step)
{
    // Only Error is kept for raise(); an exception of another type passes straight to the caller.
    try {
        step();
    } catch (const Error& e) {
        m_messages << e.message();
    }
}

void ErrorList::raise() const
{
    if (!m_messages.isEmpty())
        throw Error(m_messages.join(QLatin1Char('\n')));
}

} // namespace plat
