/*
 * Defines the form's global pointer, null at start, and a forwarding constructor.
 */
#include "effects/Effects.h"

TfrmEffects* frmEffects = nullptr;

TfrmEffects::TfrmEffects(QWidget* parent) : plat::TForm(parent) {}
