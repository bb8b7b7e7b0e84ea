// The collection editor TfrmNewCollection: new collections and adding, removing, ordering and commenting pictures.
#pragma once
#include "platform/system/Form.h"

#include <QString>

namespace plat {
class TEdit;
class TGroupBox;
class TImage;
class TOpenPictureDialog;
class TPanel;
class TSaveDialog;
class TShape;
class TSpeedButton;
class TValueListEditor;
}

// The collection editor: builds a new collection or edits the open one, and writes it.
class TfrmNewCollection : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmNewCollection(QWidget* parent = nullptr);
    ~TfrmNewCollection() override;

    plat::TValueListEditor* ValueListEditor1 = nullptr;
    plat::TShape* Shape1 = nullptr;
    plat::TImage* ImgPreview = nullptr;
    plat::TPanel* BtnPanel = nullptr;
    plat::TSpeedButton* BtnUp = nullptr;
    plat::TSpeedButton* btnDown = nullptr;
    plat::TSpeedButton* btnAdd = nullptr;
    plat::TSpeedButton* btnDel = nullptr;
    plat::TSpeedButton* btnClose = nullptr;
    plat::TSpeedButton* btnOK = nullptr;
    plat::TGroupBox* GroupBox1 = nullptr;
    plat::TEdit* Edit1 = nullptr;
    plat::TSpeedButton* btnGo = nullptr;
    plat::TOpenPictureDialog* OpenPicture = nullptr;
    plat::TSaveDialog* SaveDialog = nullptr;

    // Opens a collection named on the command line.
    void FormCreate() override;

    void btnAddClick();
    void btnDelClick();
    void BtnUpClick();
    void btnDownClick();
    void btnGoClick();
    void btnOKClick();
    void btnCloseClick();
    void ValueListEditor1Click();
    void FormActivate();
    void FormResize();
    // key: the virtual-key code; shift: the modifier state.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);

    // Loads the picture of a row into the preview; a blank row loads nothing.
    void previewRow(int row);

    // Outer size: the client area plus the border and caption allowances.
    int outerWidth() const;
    int outerHeight() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createLayout();
    // The first row that the line form cannot hold, with a message; true when none.
    bool listFitsLineForm();
    // Writes every row as a line of the collection file.
    void writeList(const QString& fileName);
};

extern TfrmNewCollection* frmNewCollection;

extern bool SkipOpenDialog;
extern bool NewCollectionMode;

void resetCollectionEditor();
