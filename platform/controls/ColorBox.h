#pragma once
#include "platform/system/Colors.h"

#include <QComboBox>
#include <QString>
#include <vector>

namespace plat {

// A drop-down list of colours: a custom entry first ("Custom...", which opens the colour
// dialog when the user picks it), then the standard, extended and system colours under
// their display names. Selecting a colour that the list lacks makes it the custom entry.
class TColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColorBox(QWidget* parent = nullptr, const QString& name = QString());

    TColor Selected() const;
    void setSelected(TColor color);
    TColor CustomColor() const { return m_custom; }

    // The colours listed after the custom entry, in order.
    static const std::vector<std::pair<QString, TColor>>& listedColors();

private:
    void setCustom(TColor color);
    void userPicked(int index);

    TColor m_custom = clBlack;
};

} // namespace plat
