#pragma once
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>

class QPainter;

namespace plat {

class Bitmap;

// A picture of some kind: bitmap, JPEG picture or icon.
class Graphic {
public:
    virtual ~Graphic() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool empty() const { return width() == 0 || height() == 0; }
    virtual std::unique_ptr<Graphic> clone() const = 0;
    // Draws the whole picture scaled into dest.
    virtual void draw(QPainter& painter, const QRect& dest) const = 0;
    // Starts making what drawing into a rectangle of this size needs, so that the draw
    // finds it ready; nothing for a picture that needs nothing made.
    virtual void prepare(const QSize& dest) const {}
    virtual void loadFromFile(const QString& path) = 0;
    virtual void saveToFile(const QString& path) const = 0;
    // The picture as a new 24-bit bitmap (blue, green, red; row 0 at the top).
    virtual Bitmap toBitmap24() const = 0;
};

} // namespace plat
