#include "platform/graphics/JpegImage.h"
#include "platform/system/Error.h"

namespace plat {

JpegImage::JpegImage(const QByteArray& data) { setData(data); }
std::unique_ptr<Graphic> JpegImage::clone() const { return std::make_unique<JpegImage>(*this); }
void JpegImage::draw(QPainter&, const QRect&) const {}
void JpegImage::loadFromFile(const QString&) { throw Error(QStringLiteral("JPEG not built yet")); }
void JpegImage::saveToFile(const QString&) const {}
Bitmap JpegImage::toBitmap24() const { return {}; }
void JpegImage::setData(const QByteArray& data) { m_data = data; }
const Bitmap& JpegImage::bitmap() const { static Bitmap b; return b; }
QByteArray JpegImage::encode(const Bitmap&) { return {}; }
Bitmap JpegImage::decode(const QByteArray&, int) { return {}; }

std::unique_ptr<Graphic> Icon::clone() const { return std::make_unique<Icon>(*this); }
void Icon::draw(QPainter&, const QRect&) const {}
void Icon::loadFromFile(const QString&) {}
void Icon::saveToFile(const QString&) const {}
Bitmap Icon::toBitmap24() const { return Bitmap::fromImage(m_image); }

} // namespace plat
