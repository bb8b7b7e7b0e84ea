/*
 * Defines the global form pointer, which starts null, and a constructor that just hands the parent
 * to plat::TForm.
 */
#include "viewer/Comments.h"

TfrmComments* frmComments = nullptr;

TfrmComments::TfrmComments(QWidget* parent) : plat::TForm(parent) {}
