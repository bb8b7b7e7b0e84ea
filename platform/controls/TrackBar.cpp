#include "platform/controls/TrackBar.h"
#include "platform/system/Application.h"

namespace plat {

TTrackBar::TTrackBar(QWidget* parent, const QString& name) : QSlider(Qt::Horizontal, parent)
{
    setObjectName(name);
    connect(this, &QSlider::valueChanged, this, [this] { change(); });
    // An action that cannot move the bar (at its end, say) still notifies.
    connect(this, &QSlider::actionTriggered, this, [this](int action) {
        if (action != SliderNoAction && sliderPosition() == value())
            change();
    });
    connect(this, &QSlider::sliderReleased, this, [this] { change(); });
}

void TTrackBar::setPosition(int position)
{
    setValue(std::clamp(position, minimum(), maximum()));
}

void TTrackBar::setFrequency(int frequency)
{
    setTickInterval(frequency);
    setTickPosition(QSlider::TicksAbove);
}

void TTrackBar::change()
{
    if (OnChange)
        guard(OnChange);
}

} // namespace plat
