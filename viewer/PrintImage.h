/*
 * Declares a plain form class and the global pointer to its instance.
 */
#pragma once
#include "platform/system/Form.h"

class TfrmPrintImage : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmPrintImage(QWidget* parent = nullptr);
};

extern TfrmPrintImage* frmPrintImage;
