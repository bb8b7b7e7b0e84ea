/*
 * Declares the main form and the global pointer to it.
 */
#pragma once
#include "platform/system/Form.h"

class TfrmMain : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
};

extern TfrmMain* frmMain;
void resetUnit1();
