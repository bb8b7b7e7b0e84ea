// Commands on the selected picture: effects and frame.
#include "viewer/Unit1.h"

#include "effects/Effects.h"
#include "platform/controls/Image.h"
#include "platform/controls/Menus.h"
#include "viewer/Layer.h"

QString CurrentExt;

// The menu lambdas capture this, so the form must outlive them.
void TfrmMain::bindPictureCommands()
{
    mnuEffects->OnClick = [this] { mnuEffectsClick(); };
    mnuEffects1->OnClick = [this] { mnuEffects1Click(); };
    mnuLayer->OnClick = [this] { mnuLayerClick(); };
    mnuLayer1->OnClick = [this] { mnuLayer1Click(); };
}

void TfrmMain::mnuEffectsClick()
{
    // CurrentSlot must already index a non-null Img entry: cast to size_t, -1 would become a huge
    // index.
    Image1->picture() = Img[size_t(CurrentSlot)]->picture();
    frmEffects->ShowModal();
}

void TfrmMain::mnuEffects1Click() { mnuEffectsClick(); }

void TfrmMain::mnuLayerClick()
{
    // Set before ShowModal, so Image1 already has the slot's picture when frmLayer opens.
    Image1->picture() = Img[size_t(CurrentSlot)]->picture();
    frmLayer->ShowModal();
}

void TfrmMain::mnuLayer1Click() { mnuLayerClick(); }
