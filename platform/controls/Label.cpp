#include "platform/controls/Label.h"
#include "platform/system/DisplayText.h"

namespace plat {

TLabel::TLabel(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setCaption(const QString& caption) { setText(displayText(caption)); }

} // namespace plat
