/*
 * Declares a bare form derived from plat::TForm and a global pointer.
 */
#pragma once
#include "platform/system/Form.h"

class TfrmComments : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmComments(QWidget* parent = nullptr);
};

extern TfrmComments* frmComments;
