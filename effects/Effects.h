/*
 * Declares a form that adds only a constructor, and its global pointer.
 */
#pragma once
#include "platform/system/Form.h"

class TfrmEffects : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmEffects(QWidget* parent = nullptr);
};

extern TfrmEffects* frmEffects;
