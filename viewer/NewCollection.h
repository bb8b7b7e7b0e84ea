#pragma once
#include "platform/system/Form.h"

class TfrmNewCollection : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmNewCollection(QWidget* parent = nullptr);
};

extern TfrmNewCollection* frmNewCollection;
void resetNewCollection();
