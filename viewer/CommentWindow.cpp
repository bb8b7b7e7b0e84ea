// The comment window: its layout, its translucency and its pop-up menu.
#include "viewer/CommentWindow.h"

#include "platform/controls/Label.h"
#include "platform/controls/Menus.h"
#include "platform/controls/TrackBar.h"
#include "platform/graphics/Font.h"
#include "platform/system/Application.h"
#include "settings/SettingsDialog.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TfrmComments* frmComments = nullptr;

namespace {
constexpr int VK_ESCAPE = 27;
}

TfrmComments::TfrmComments(QWidget* parent) : plat::TForm(parent)
{
    setObjectName(QStringLiteral("frmComments"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCaption(QString());
    // Outer size 389 x 61 with a sizeable tool-window frame.
    resize(381, 36);
    move(193, 103);

    LabelComments = new plat::TLabel(this, QStringLiteral("LabelComments"));
    LabelComments->setAlignment(Qt::AlignCenter);
    LabelComments->setWordWrap(true);
    // The layout keeps the label as large as the client area, so the comment wraps anew when the
    // window is resized.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LabelComments);
}

// frmSettings must already exist, with its font dialog and track bar, as both are read here.
void TfrmComments::FormCreate()
{
    // The comment font of the settings.
    plat::applyFont(LabelComments, frmSettings->FontDialog.Font);
    // The translucency of the settings.
    SetTranslucency(frmSettings->TranspBar->Position());
}

void TfrmComments::FormKeyDown(int key, Qt::KeyboardModifiers)
{
    if (key == VK_ESCAPE)
        Close();
}

void TfrmComments::SetTranslucency(int position)
{
    // The far end of the bar turns blending off; the stored blend value is left as it was.
    if (position == 255) {
        setAlphaBlend(false);
    } else {
        setAlphaBlend(true);
        // Position 127 gives 128, an opacity of about 0.5. Position 0 gives 1, so the window does
        // not become fully transparent.
        setAlphaBlendValue(position + 1);
    }
}

void TfrmComments::setAlphaBlend(bool on)
{
    m_alphaBlend = on;
    applyOpacity();
}

// While blending is off the value is merely stored; it takes effect once blending is turned on.
void TfrmComments::setAlphaBlendValue(int value)
{
    m_alphaBlendValue = value;
    applyOpacity();
}

void TfrmComments::applyOpacity()
{
    // Dividing by 255.0 and not 255 keeps the fraction; integer division would give 0 for every
    // value below 255.
    setWindowOpacity(m_alphaBlend ? m_alphaBlendValue / 255.0 : 1.0);
}

// Keys are handled here and not passed to the base class.
void TfrmComments::keyPressEvent(QKeyEvent* event)
{
    const int key = plat::virtualKeyCode(event);
    plat::guard([&] { FormKeyDown(key, event->modifiers()); });
}
