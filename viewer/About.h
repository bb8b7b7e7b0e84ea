/*
 * Declares a form that adds no state or handlers to plat::TForm, and the global pointer through
 * which it is shared.
 */
#pragma once
#include "platform/system/Form.h"

class TfrmAbout : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);
};

extern TfrmAbout* frmAbout;
