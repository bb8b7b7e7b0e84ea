#pragma once
// Where a user grabs a track bar.
#include "platform/controls/TrackBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

// The centre of the bar's thumb, in the bar's coordinates.
inline QPoint handleCentre(plat::TTrackBar* bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.tickPosition = bar->tickPosition();
    option.tickInterval = bar->tickInterval();
    option.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar).center();
}
