/*
 * Keeps one graphic and swaps it in a single place: assign, bitmap and loadFromFile prepare the
 * new graphic first, then hand it to setGraphic, which reports the change. Loading picks an empty
 * graphic by the path's extension and lets it read the file. A JPEG that replaces a JPEG first
 * takes over decodings from the one about to go.
 */
#include "platform/graphics/Picture.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"

namespace plat {

// onChange is not copied, so the new picture reports to nobody until its owner sets a handler.
Picture::Picture(const Picture& other)
    : m_graphic(other.m_graphic ? other.m_graphic->clone() : nullptr)
{
}

Picture& Picture::operator=(const Picture& other)
{
    if (this != &other)
        assign(other.m_graphic.get());
    return *this;
}

void Picture::setGraphic(std::unique_ptr<Graphic> graphic)
{
    // Destroys the graphic held before, so pointers from graphic() and references from bitmap()
    // end here.
    m_graphic = std::move(graphic);
    changed();
}

void Picture::assign(const Graphic* graphic)
{
    // Cloned before the old graphic goes, so the argument may be the very graphic held here.
    std::unique_ptr<Graphic> copy = graphic ? graphic->clone() : nullptr;
    // The same JPEG picture again keeps what this one has decoded of it already.
    auto* jpeg = dynamic_cast<JpegImage*>(copy.get());
    if (const auto* kept = dynamic_cast<const JpegImage*>(m_graphic.get()); jpeg && kept)
        jpeg->shareDecodings(*kept);
    setGraphic(std::move(copy));
}

Bitmap& Picture::bitmap()
{
    auto* bmp = dynamic_cast<Bitmap*>(m_graphic.get());
    if (!bmp) {
        auto fresh = std::make_unique<Bitmap>();
        bmp = fresh.get();
        setGraphic(std::move(fresh));
    }
    return *bmp;
}

std::unique_ptr<Graphic> graphicForExtension(const QString& path)
{
    const QString ext = lowerExt(path);
    if (ext == QLatin1String(".bmp"))
        return std::make_unique<Bitmap>();
    if (ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg"))
        return std::make_unique<JpegImage>();
    if (ext == QLatin1String(".ico"))
        return std::make_unique<Icon>();
    if (ext == QLatin1String(".wmf") || ext == QLatin1String(".emf"))
        throw Error(QStringLiteral("Metafiles (.wmf, .emf) cannot be shown"));
    // mid(1) drops the dot: ".png" is reported as "png".
    throw Error(formatMessage(msg::UnknownExtension, ext.mid(1)));
}

std::unique_ptr<Graphic> loadGraphic(const QString& path)
{
    // The extension check is inside the try too, so its errors also get the file's name.
    try {
        std::unique_ptr<Graphic> graphic = graphicForExtension(path);
        graphic->loadFromFile(path);
        return graphic;
    } catch (const std::bad_alloc&) {
        throw Error(QStringLiteral("Not enough memory to load \"%1\"").arg(path));
    } catch (const Error& e) {
        throw Error(namingFile(e.message(), path));
    }
}

void Picture::loadFromFile(const QString& path)
{
    // Raises before anything here has changed, so on failure onChange stays silent.
    std::unique_ptr<Graphic> graphic = loadGraphic(path);
    // The same JPEG data again keeps what this picture has decoded of them already.
    auto* jpeg = dynamic_cast<JpegImage*>(graphic.get());
    if (const auto* kept = dynamic_cast<const JpegImage*>(m_graphic.get()); jpeg && kept)
        jpeg->shareDecodings(*kept);
    setGraphic(std::move(graphic));
}

void Picture::saveToFile(const QString& path) const
{
    if (m_graphic)
        m_graphic->saveToFile(path);
}

void Picture::changed()
{
    if (onChange)
        onChange();
}

} // namespace plat
