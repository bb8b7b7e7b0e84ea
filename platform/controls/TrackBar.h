#pragma once
#include <QSlider>
#include <algorithm>
#include <functional>

namespace plat {

// A horizontal track bar. OnChange runs on every scroll action of the user, also one that
// leaves the position where it was (the end of a drag, an arrow key at the end), and
// whenever code sets a different position. The new position is stored before OnChange
// runs. A change made by code runs OnChange right inside the setter, so its errors reach
// the caller; a change made by the user goes through the top-level handler.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr, const QString& name = QString());

    int Position() const { return value(); }
    // Brings the value into the range first; setting the current position runs nothing.
    void setPosition(int position);
    void setRange(int min, int max) { QSlider::setRange(min, max); }
    // A tick mark every `frequency` positions, above the bar.
    void setFrequency(int frequency);

    std::function<void()> OnChange;

private:
    void userChange();
    bool m_settingByCode = false;
};

} // namespace plat
