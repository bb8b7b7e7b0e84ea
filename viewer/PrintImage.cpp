/*
 * Defines the frmPrintImage pointer and a form that adds nothing to its base.
 */
#include "viewer/PrintImage.h"

TfrmPrintImage* frmPrintImage = nullptr;

TfrmPrintImage::TfrmPrintImage(QWidget* parent) : plat::TForm(parent) {}
