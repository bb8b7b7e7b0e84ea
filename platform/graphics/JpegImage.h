#pragma once
#include "platform/graphics/Bitmap.h"

#include <QByteArray>
#include <array>
#include <memory>

namespace plat {

// A JPEG picture: keeps its compressed data exactly as read and decodes on demand.
class JpegImage : public Graphic {
public:
    JpegImage() = default;
    // Takes compressed data; reads the header (raises on a damaged one).
    explicit JpegImage(const QByteArray& data);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    std::unique_ptr<Graphic> clone() const override;
    // Draws small pictures through the decoder's scaled decoding.
    void draw(QPainter& painter, const QRect& dest) const override;
    void loadFromFile(const QString& path) override;
    void saveToFile(const QString& path) const override; // the compressed data, unchanged
    Bitmap toBitmap24() const override;

    const QByteArray& data() const { return m_data; }
    void setData(const QByteArray& data);
    // The decoded picture, 24-bit blue-green-red rows, decoded once and kept.
    const Bitmap& bitmap() const;
    // Compresses a 24-bit bitmap: baseline JFIF, quality 90, 4:2:0, standard Huffman
    // tables, floating-point DCT.
    static QByteArray encode(const Bitmap& bitmap24);
    // Decodes compressed data, scaled down by 1, 2, 4 or 8.
    static Bitmap decode(const QByteArray& data, int scaleDenom = 1);
    // Takes over the decodings other has made and this picture has not, when both hold
    // the same compressed data (the same data decodes to the same pixels).
    void shareDecodings(const JpegImage& other);
    // Lets go of the decodings; the picture decodes again when it is next drawn.
    void dropDecodings() { m_decoded = {}; }

private:
    QByteArray m_data;
    int m_width = 0;
    int m_height = 0;
    // The decodings made so far, in full and scaled by 1/2, 1/4 and 1/8; a copy shares them.
    mutable std::array<std::shared_ptr<const Bitmap>, 4> m_decoded;
};

// An icon file, read through Qt's reader; saving writes the file as it was read.
class Icon : public Graphic {
public:
    int width() const override { return m_image.width(); }
    int height() const override { return m_image.height(); }
    std::unique_ptr<Graphic> clone() const override;
    void draw(QPainter& painter, const QRect& dest) const override;
    void loadFromFile(const QString& path) override;
    void saveToFile(const QString& path) const override;
    Bitmap toBitmap24() const override;

private:
    QByteArray m_data;
    QImage m_image;
};

} // namespace plat
