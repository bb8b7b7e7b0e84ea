/*
 * Declares a settings form with nothing beyond its constructor, the global pointer to it, and
 * resetOptions.
 */
#pragma once
#include "platform/system/Form.h"

class TfrmSettings : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmSettings(QWidget* parent = nullptr);
};

extern TfrmSettings* frmSettings;
void resetOptions();
