#include "viewer/Unit1.h"

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(QWidget* parent) : plat::TForm(parent) {}
void resetUnit1() {}
