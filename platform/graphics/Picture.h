#pragma once
#include "platform/graphics/Bitmap.h"

#include <functional>
#include <memory>

namespace plat {

// Holds at most one graphic; assignment copies it; every change is reported to onChange.
class Picture {
public:
    Picture() = default;
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);

    Graphic* graphic() const { return m_graphic.get(); }
    void setGraphic(std::unique_ptr<Graphic> graphic);
    void assign(const Graphic* graphic); // a copy, or nothing
    void clear() { setGraphic(nullptr); }

    // The graphic as a bitmap; a graphic of another kind is replaced by an empty bitmap.
    Bitmap& bitmap();

    int width() const { return m_graphic ? m_graphic->width() : 0; }
    int height() const { return m_graphic ? m_graphic->height() : 0; }
    bool empty() const { return !m_graphic || m_graphic->empty(); }

    // By lower-case extension: ".bmp" bitmap, ".jpg"/".jpeg" JPEG, ".ico" icon;
    // anything else raises "Unknown picture file extension (.%s)". Errors name the file;
    // the picture held stays when loading fails.
    void loadFromFile(const QString& path);
    void saveToFile(const QString& path) const;

    // Tells the owner that the graphic changed (also after its pixels were edited).
    void changed();
    std::function<void()> onChange;

private:
    std::unique_ptr<Graphic> m_graphic;
};

// Creates an empty graphic of the kind the extension names, or raises (metafiles
// included: they are not shown).
std::unique_ptr<Graphic> graphicForExtension(const QString& path);
// The picture file as a graphic of the kind its extension names; every error it raises
// names the file.
std::unique_ptr<Graphic> loadGraphic(const QString& path);

} // namespace plat
