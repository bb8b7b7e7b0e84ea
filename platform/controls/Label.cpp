#include "platform/controls/Label.h"

namespace plat {

TLabel::TLabel(QWidget* parent, const QString& name) : QLabel(parent)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace plat
