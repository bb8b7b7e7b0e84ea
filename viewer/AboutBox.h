// The about box TfrmAbout: the program's picture, version and links.
#pragma once
#include "platform/system/Form.h"

#include <QString>

namespace plat {
class TImage;
class TLabel;
class TSpeedButton;
}

// The maker's web page (also opened by the main window's on-line command) and the
// support mail address; the about box shows both and opens them.
extern const QString MakerWebPage;
extern const QString SupportMailAddress;
// Opens the maker's web page in the default browser; says so when no browser takes it.
void OpenMakerWebPage();

// The about box: the about picture, the version, the two links.
class TfrmAbout : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    plat::TImage* Image2 = nullptr;
    plat::TLabel* Label1 = nullptr;
    plat::TLabel* Label6 = nullptr;
    plat::TLabel* Label3 = nullptr;
    plat::TLabel* Label4 = nullptr;
    plat::TLabel* Label2 = nullptr;
    plat::TSpeedButton* SpeedButton1 = nullptr;

    void SpeedButton1Click();
    void Label3Click();
    void Label4Click();

private:
    void createLayout();
};

extern TfrmAbout* frmAbout;
