/*
 * Declares a form adding only a constructor, plus its global pointer.
 */
#pragma once
#include "platform/system/Form.h"

class TfrmLayer : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmLayer(QWidget* parent = nullptr);
};

extern TfrmLayer* frmLayer;
