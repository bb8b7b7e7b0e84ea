/*
 * Wraps a QTimer whose count is begun afresh by one routine, run by the constructor and by both
 * setters once they have stored a new value.
 */
#include "platform/controls/Timer.h"

#include "platform/system/Application.h"

namespace plat {

TTimer::TTimer(QObject* parent, const QString& name) : QObject(parent)
{
    setObjectName(name);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (OnTimer)
            guard(OnTimer);
    });
    restart();
}

void TTimer::setInterval(int milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    restart();
}

void TTimer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void TTimer::restart()
{
    // Stopping first covers a disabled timer and an interval of 0 or less, where no start follows.
    m_timer.stop();
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
}

} // namespace plat
