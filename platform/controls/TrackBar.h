#pragma once
#include <QSlider>
#include <algorithm>
#include <functional>

namespace plat {

// A horizontal track bar. OnChange runs on every scroll action of the user, also one that
// leaves the position where it was, and whenever code sets a different position.
class TTrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TTrackBar(QWidget* parent = nullptr, const QString& name = QString());

    int Position() const { return value(); }
    // Brings the value into the range first.
    void setPosition(int position);
    void setRange(int min, int max) { QSlider::setRange(min, max); }
    // A tick mark every `frequency` positions, above the bar.
    void setFrequency(int frequency);

    std::function<void()> OnChange;

private:
    void change();
};

} // namespace plat
