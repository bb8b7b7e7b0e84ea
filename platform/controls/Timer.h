#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

namespace plat {

// A timer that runs OnTimer every Interval milliseconds while Enabled. Setting Interval
// or Enabled to a new value starts the count again; setting the value it has changes
// nothing. An Interval of 0 gives no ticks, the timer staying enabled.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr, const QString& name = QString());

    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    std::function<void()> OnTimer;

    // True while ticks are to come; the milliseconds to the next one (-1 when none).
    bool isTicking() const { return m_timer.isActive(); }
    int remainingTime() const { return m_timer.remainingTime(); }

private:
    void restart();

    QTimer m_timer;
    int m_interval = 1000;
    bool m_enabled = true;
};

} // namespace plat
