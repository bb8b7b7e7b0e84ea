// The frame compositor: lays the frame over the picture into one bitmap.
#include "viewer/PrintComposer.h"

#include "platform/controls/Image.h"

#include <QImage>
#include <QPainter>

TfrmPrintImage* frmPrintImage = nullptr;
std::unique_ptr<plat::Bitmap> FormImage;

TfrmPrintImage::TfrmPrintImage(QWidget* parent) : plat::TForm(parent)
{
    setObjectName(QStringLiteral("frmPrintImage"));
    setWindowFlag(Qt::FramelessWindowHint, true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, plat::toQColor(m_color));
    setPalette(pal);
    setAutoFillBackground(true);
    setClientSize(106, 106);

    Image1 = new plat::TImage(this, QStringLiteral("Image1"));
    Image1->move(0, 0);
    Image1->setAutoSize(true);

    // Created after Image1, so it lies above it and is drawn after it.
    Image2 = new plat::TImage(this, QStringLiteral("Image2"));
    Image2->move(0, 0);
    Image2->setStretch(true);
    Image2->setTransparent(true);
}

void TfrmPrintImage::setClientSize(int width, int height)
{
    resize(std::max(0, width), std::max(0, height));
}

void TfrmPrintImage::FormActivate()
{
    // The form's colour first, then its controls in their order, as on the screen.
    QImage capture(size(), QImage::Format_RGB32);
    capture.fill(plat::toQColor(m_color));
    if (!capture.isNull()) {
        QPainter painter(&capture);
        render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    FormImage = std::make_unique<plat::Bitmap>(plat::Bitmap::fromImage(capture));
}
