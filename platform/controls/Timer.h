#pragma once
#include <QObject>
#include <QTimer>
#include <functional>

namespace plat {

// A timer that runs OnTimer every Interval milliseconds while Enabled.
// Setting Interval or Enabled starts the count again.
class TTimer : public QObject {
    Q_OBJECT
public:
    explicit TTimer(QObject* parent = nullptr, const QString& name = QString());

    int Interval() const { return m_interval; }
    void setInterval(int milliseconds);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    std::function<void()> OnTimer;

private:
    void restart();

    QTimer m_timer;
    int m_interval = 1000;
    bool m_enabled = true;
};

} // namespace plat
