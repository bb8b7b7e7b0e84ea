#pragma once
#include "platform/system/Form.h"

namespace plat {
class TValueListEditor;
}

// The collection editor.
class TfrmNewCollection : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmNewCollection(QWidget* parent = nullptr);

    plat::TValueListEditor* ValueListEditor1 = nullptr;

    // Opens a collection named on the command line.
    void FormCreate() override;
};

extern TfrmNewCollection* frmNewCollection;

extern bool SkipOpenDialog;
extern bool NewCollectionMode;

void resetNewCollection();
