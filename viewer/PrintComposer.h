// The frame compositor TfrmPrintImage: the picture with its frame laid over it, for printing and saving.
#pragma once
#include "platform/graphics/Bitmap.h"
#include "platform/system/Colors.h"
#include "platform/system/Form.h"

#include <memory>

namespace plat {
class TImage;
}

// The frame compositor: a borderless form that is never shown; its client area holds the
// picture with the frame laid over it, and FormActivate captures it.
class TfrmPrintImage : public plat::TForm {
    Q_OBJECT
public:
    explicit TfrmPrintImage(QWidget* parent = nullptr);

    plat::TImage* Image1 = nullptr; // the picture, at its own size
    plat::TImage* Image2 = nullptr; // the frame, stretched and transparent, above Image1

    plat::TColor Color() const { return m_color; }
    // The client area's size; having no border, the form is exactly that.
    void setClientSize(int width, int height);

    // Sets FormImage to a new capture of the client area.
    void FormActivate();

private:
    plat::TColor m_color = plat::clBtnFace;
};

extern TfrmPrintImage* frmPrintImage;

// The capture of frmPrintImage's client area; the command that had it made releases it.
extern std::unique_ptr<plat::Bitmap> FormImage;
