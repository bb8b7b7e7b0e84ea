/*
 * Defines the form's global pointer, initially null, and its pass-through constructor.
 */
#include "viewer/Layer.h"

TfrmLayer* frmLayer = nullptr;

TfrmLayer::TfrmLayer(QWidget* parent) : plat::TForm(parent) {}
