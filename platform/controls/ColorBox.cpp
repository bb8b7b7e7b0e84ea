/*
 * Fills a combo box with colour swatches and translates between its item index and a colour. Item
 * 0 is the custom colour kept in m_custom, and item i + 1 is entry i of the fixed list, so the
 * constructor, Selected and setSelected all depend on that shift by one. Setting a colour by code
 * searches the list first and falls back to the custom entry. A pick by the user comes in through
 * the activated signal and matters only for item 0, where it opens the colour dialog.
 */
#include "platform/controls/ColorBox.h"
#include "platform/system/Dialogs.h"

#include <QPainter>
#include <QPixmap>

namespace plat {

namespace {

QIcon swatch(TColor color)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(toQColor(color));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // An outline drawn with a one-pixel pen covers one pixel more than the given width and height,
    // so 15 x 11 frames the 16 x 12 pixmap exactly.
    painter.drawRect(0, 0, pixmap.width() - 1, pixmap.height() - 1);
    return QIcon(pixmap);
}

} // namespace

const std::vector<std::pair<QString, TColor>>& TColorBox::listedColors()
{
    // Built on the first call and shared by all boxes. The order must match the order of the
    // items, as colours are looked up by position.
    static const std::vector<std::pair<QString, TColor>> colors = {
        // standard
        {QStringLiteral("Black"), clBlack},
        {QStringLiteral("Maroon"), clMaroon},
        {QStringLiteral("Green"), clGreen},
        {QStringLiteral("Olive"), clOlive},
        {QStringLiteral("Navy"), clNavy},
        {QStringLiteral("Purple"), clPurple},
        {QStringLiteral("Teal"), clTeal},
        {QStringLiteral("Gray"), clGray},
        {QStringLiteral("Silver"), clSilver},
        {QStringLiteral("Red"), clRed},
        {QStringLiteral("Lime"), clLime},
        {QStringLiteral("Yellow"), clYellow},
        {QStringLiteral("Blue"), clBlue},
        {QStringLiteral("Fuchsia"), clFuchsia},
        {QStringLiteral("Aqua"), clAqua},
        {QStringLiteral("White"), clWhite},
        // extended
        {QStringLiteral("Money Green"), clMoneyGreen},
        {QStringLiteral("Sky Blue"), clSkyBlue},
        {QStringLiteral("Cream"), clCream},
        {QStringLiteral("Medium Gray"), clMedGray},
        // system
        {QStringLiteral("Scroll Bar"), systemColor(0)},
        {QStringLiteral("Background"), systemColor(1)},
        {QStringLiteral("Active Caption"), systemColor(2)},
        {QStringLiteral("Inactive Caption"), systemColor(3)},
        {QStringLiteral("Menu"), systemColor(4)},
        {QStringLiteral("Window"), systemColor(5)},
        {QStringLiteral("Window Frame"), systemColor(6)},
        {QStringLiteral("Menu Text"), systemColor(7)},
        {QStringLiteral("Window Text"), systemColor(8)},
        {QStringLiteral("Caption Text"), systemColor(9)},
        {QStringLiteral("Active Border"), systemColor(10)},
        {QStringLiteral("Inactive Border"), systemColor(11)},
        {QStringLiteral("Application Workspace"), systemColor(12)},
        {QStringLiteral("Highlight"), systemColor(13)},
        {QStringLiteral("Highlight Text"), systemColor(14)},
        {QStringLiteral("Button Face"), systemColor(15)},
        {QStringLiteral("Button Shadow"), systemColor(16)},
        {QStringLiteral("Gray Text"), systemColor(17)},
        {QStringLiteral("Button Text"), systemColor(18)},
        {QStringLiteral("Inactive Caption Text"), systemColor(19)},
        {QStringLiteral("Button Highlight"), systemColor(20)},
        {QStringLiteral("3D Dark Shadow"), systemColor(21)},
        {QStringLiteral("3D Light"), systemColor(22)},
        {QStringLiteral("Info Text"), systemColor(23)},
        {QStringLiteral("Info Background"), systemColor(24)},
    };
    return colors;
}

TColorBox::TColorBox(QWidget* parent, const QString& name) : QComboBox(parent)
{
    setObjectName(name);
    setEditable(false);
    // The custom item must be added first, because index 0 stands for it throughout.
    addItem(swatch(m_custom), QStringLiteral("Custom..."));
    for (const auto& [name, color] : listedColors())
        addItem(swatch(color), name);
    // White is entry 15 of the list, so this selects item 16 and leaves the custom colour black.
    setSelected(clWhite);
    connect(this, &QComboBox::activated, this, [this](int index) { userPicked(index); });
}

TColor TColorBox::Selected() const
{
    const int index = currentIndex();
    // Covers the custom item at 0 and also -1, which Qt reports when nothing is selected.
    if (index <= 0)
        return m_custom;
    return listedColors()[size_t(index - 1)].second;
}

void TColorBox::setSelected(TColor color)
{
    const auto& colors = listedColors();
    // The first match wins: a system colour with the same value as a standard one selects the
    // standard name. Likewise black selects "Black" at item 1, even while the custom colour is
    // black.
    for (size_t i = 0; i < colors.size(); ++i) {
        if (colors[i].second == color) {
            setCurrentIndex(int(i) + 1);
            return;
        }
    }
    // The custom colour is replaced only when the search fails, so choosing a listed colour keeps
    // the earlier custom one.
    setCustom(color);
    setCurrentIndex(0);
}

void TColorBox::setCustom(TColor color)
{
    m_custom = color;
    // The swatch of item 0 has to follow m_custom, or the list would show the old colour.
    setItemIcon(0, swatch(color));
}

void TColorBox::userPicked(int index)
{
    if (index != 0)
        return;
    // The dialog starts from the present custom colour. If it is cancelled, that colour stays and
    // item 0 remains selected, so Selected() returns it unchanged.
    if (const auto chosen = dialogs().chooseColor(this, toQColor(m_custom)))
        setCustom(fromQColor(*chosen));
}

} // namespace plat
