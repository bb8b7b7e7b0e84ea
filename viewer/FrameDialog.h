// The frame dialog TfrmLayer: chooses the frame bitmap laid over the main picture.
#pragma once
#include "platform/system/Form.h"

#include <QString>

namespace plat {
class TImage;
class TLabel;
class TOpenPictureDialog;
class TSpeedButton;
class TTreeView;
}

// The frame dialog: chooses the frame laid over the main view.
class TfrmLayer : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmLayer(QWidget* parent = nullptr);

    plat::TLabel* Label1 = nullptr;
    plat::TTreeView* TreeView1 = nullptr;
    plat::TImage* imgLayer = nullptr; // the chosen frame, or empty for none
    plat::TSpeedButton* btnExtern = nullptr;
    plat::TSpeedButton* btnRemove = nullptr;
    plat::TSpeedButton* btnOK = nullptr;
    plat::TOpenPictureDialog* OpenDialog1 = nullptr;

    void FormCreate() override;
    void TreeView1Click();
    void btnExternClick();
    void btnRemoveClick();
    void btnOKClick();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

private:
    void createLayout();
};

extern TfrmLayer* frmLayer;

// The frame file of a node of the frame tree, relative to the program's folder; empty
// for the two groups and for any other index.
QString FrameFileOfNode(int node);
