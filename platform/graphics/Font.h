#pragma once
#include "platform/system/Colors.h"

#include <QFont>
#include <QString>

class QWidget;

namespace plat {

// Font style bits.
enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A font as the program keeps it: name, size in points, colour and style bits.
struct TFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Size = 8;
    TColor Color = clWindowText;
    int Style = 0;

    bool operator==(const TFont&) const = default;
};

QFont toQFont(const TFont& font);
// The font of a QFont, with the given colour (a QFont has none).
TFont fromQFont(const QFont& font, TColor color);

// Gives a control the font and its colour as the text colour.
void applyFont(QWidget* control, const TFont& font);
// The font last given by applyFont (name, size and style from the control's font).
TFont fontOf(const QWidget* control);

// The font dialog (colour, underline and strike-out offered): Execute opens it on Font and,
// when the user accepts, takes the choice. A colour left alone stays as it was (a system
// colour included).
class TFontDialog {
public:
    TFont Font;
    bool Execute(QWidget* parent = nullptr);
};

} // namespace plat
