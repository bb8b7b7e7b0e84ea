// The floating comment window TfrmComments that repeats the current picture's comment.
#pragma once
#include "platform/system/Form.h"

namespace plat {
class TLabel;
}

// The floating comment window: repeats the current entry's comment in the comment font.
class TfrmComments : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmComments(QWidget* parent = nullptr);

    plat::TLabel* LabelComments = nullptr;

    void FormCreate() override;
    // key: the virtual-key code.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);

    // Translucency from a track-bar position p (0 to 255): 255 is opaque (blending off);
    // otherwise blending is on with the value p + 1.
    void SetTranslucency(int position);

    bool AlphaBlend() const { return m_alphaBlend; }
    int AlphaBlendValue() const { return m_alphaBlendValue; }
    void setAlphaBlend(bool on);
    void setAlphaBlendValue(int value);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyOpacity();

    bool m_alphaBlend = false;
    int m_alphaBlendValue = 255;
};

extern TfrmComments* frmComments;
