/*
 * Defines the global form pointer, which starts null, and a constructor that does nothing but hand
 * the parent to plat::TForm.
 */
#include "viewer/About.h"

TfrmAbout* frmAbout = nullptr;

TfrmAbout::TfrmAbout(QWidget* parent) : plat::TForm(parent) {}
