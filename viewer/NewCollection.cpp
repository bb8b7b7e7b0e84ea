#include "viewer/NewCollection.h"

TfrmNewCollection* frmNewCollection = nullptr;

TfrmNewCollection::TfrmNewCollection(QWidget* parent) : plat::TForm(parent) {}
void resetNewCollection() {}
