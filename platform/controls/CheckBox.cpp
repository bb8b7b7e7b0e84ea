/*
 * Runs OnClick once per change, whichever side makes it. A toggle by the user arrives through the
 * toggled signal and runs the handler under guard, while setChecked silences that path with a flag
 * and calls OnClick itself. With word wrap on, painting and hit testing are done here instead of
 * by QCheckBox, and both use the full area of the control.
 */
#include "platform/controls/CheckBox.h"
#include "platform/system/Application.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace plat {

TCheckBox::TCheckBox(QWidget* parent, const QString& name) : QCheckBox(parent)
{
    setObjectName(name);
    connect(this, &QCheckBox::toggled, this, [this] {
        if (!m_settingByCode && OnClick)
            guard(OnClick);
    });
}

void TCheckBox::setChecked(bool checked)
{
    // An unchanged state ends here, since OnClick below would otherwise run without a change.
    if (checked == isChecked())
        return;
    m_settingByCode = true;
    QCheckBox::setChecked(checked);
    m_settingByCode = false;
    // The flag is already down, so a further toggle caused by OnClick is reported as usual.
    if (OnClick)
        OnClick();
}

void TCheckBox::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    update();
}

void TCheckBox::paintEvent(QPaintEvent* event)
{
    if (!m_wordWrap) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    // Centred on the height: a 16-pixel box in a 40-pixel control starts at 12.
    indicator.moveTop((height() - indicator.height()) / 2);
    option.rect = indicator;
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    // right() is the last pixel inside the box, hence the 1: a box at 0 of width 16 with a spacing
    // of 6 puts the text at 22.
    const int textLeft = indicator.right() + 1 + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(QRect(textLeft, 0, width() - textLeft, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
}

bool TCheckBox::hitButton(const QPoint& pos) const
{
    return m_wordWrap ? rect().contains(pos) : QCheckBox::hitButton(pos);
}

} // namespace plat
