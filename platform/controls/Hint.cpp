#include "platform/controls/Hint.h"
#include "platform/system/DisplayText.h"

#include <QHelpEvent>
#include <QTextDocument>
#include <QToolTip>

namespace plat {

namespace {

// Shows a control's tool tip as plain text; Qt would take a text that looks like
// markup for rich text.
class PlainToolTip : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* control = static_cast<QWidget*>(watched);
        if (control->toolTip().isEmpty())
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(control->toolTip(), Qt::WhiteSpaceNoWrap),
                           control);
        return true;
    }
};

PlainToolTip* plainToolTip()
{
    static PlainToolTip* filter = new PlainToolTip;
    return filter;
}

} // namespace

void setHint(QWidget* control, const QString& hint)
{
    const QString shown = displayText(hint);
    control->setToolTip(shown);
    control->setStatusTip(shown);
    // Installing again moves the filter to the front; it is still installed once.
    control->installEventFilter(plainToolTip());
}

} // namespace plat
