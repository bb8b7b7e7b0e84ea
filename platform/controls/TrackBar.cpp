/*
 * Turns several slider signals into one OnChange notification, with m_settingByCode telling a
 * change made by code from one made by the user. setPosition silences the signal and calls the
 * handler itself.
 */
#include "platform/controls/TrackBar.h"
#include "platform/system/Application.h"

namespace plat {

TTrackBar::TTrackBar(QWidget* parent, const QString& name) : QSlider(Qt::Horizontal, parent)
{
    setObjectName(name);
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!m_settingByCode)
            userChange();
    });
    // An action that cannot move the bar (at its end, say) still notifies.
    connect(this, &QSlider::actionTriggered, this, [this](int action) {
        // Qt sends actionTriggered after moving the slider position but before storing the value,
        // so equal numbers mean that no valueChanged will follow.
        if (action != SliderNoAction && sliderPosition() == value())
            userChange();
    });
    connect(this, &QSlider::sliderReleased, this, [this] { userChange(); });
}

void TTrackBar::setPosition(int position)
{
    const int p = std::clamp(position, minimum(), maximum());
    if (p == value())
        return;
    m_settingByCode = true;
    setValue(p);
    m_settingByCode = false;
    if (OnChange)
        OnChange();
}

void TTrackBar::setFrequency(int frequency)
{
    setTickInterval(frequency);
    setTickPosition(QSlider::TicksAbove);
}

void TTrackBar::userChange()
{
    if (OnChange)
        guard(OnChange);
}

} // namespace plat
