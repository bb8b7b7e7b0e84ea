#pragma once
#include <QPixmap>
#include <QToolButton>

namespace plat {

class Bitmap;

// A flat button with a glyph. It does not take the focus. Down stays as set; a click
// changes it only for a button in a group (GroupIndex not 0): it goes down, or, with
// AllowAllUp, toggles.
class TSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton(QWidget* parent = nullptr, const QString& name = QString());

    void setGlyph(const QPixmap& glyph);
    // A glyph bitmap is drawn transparent: its bottom-left pixel's colour is left out.
    void setGlyph(const Bitmap& glyph);
    bool Down() const { return isChecked(); }
    void setDown(bool down) { setChecked(down); }
    int GroupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index) { m_groupIndex = index; }
    bool AllowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool allow) { m_allowAllUp = allow; }

protected:
    void nextCheckState() override;

private:
    int m_groupIndex = 0;
    bool m_allowAllUp = false;
};

} // namespace plat
