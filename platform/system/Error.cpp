/*
 * Keeps an error's text in two encodings and fills in message templates.
 */
#include "platform/system/Error.h"

namespace plat {

// m_utf8 is built from m_message, so m_message must stay declared first.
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

} // namespace plat
