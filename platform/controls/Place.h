#pragma once
#include <QString>
#include <QWidget>

namespace plat {

// Creates a control named `name` on `parent` at left, top; with a width, also its size.
template <class T>
T* place(QWidget* parent, const char* name, int left, int top, int width = -1, int height = -1)
{
    auto* control = new T(parent, QString::fromLatin1(name));
    if (width < 0)
        control->move(left, top);
    else
        control->setGeometry(left, top, width, height);
    return control;
}

} // namespace plat
