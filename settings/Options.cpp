/*
 * Defines frmSettings as null, a form constructor that just passes its parent on, and an empty
 * resetOptions.
 */
#include "settings/Options.h"

TfrmSettings* frmSettings = nullptr;

TfrmSettings::TfrmSettings(QWidget* parent) : plat::TForm(parent) {}
void resetOptions() {}
