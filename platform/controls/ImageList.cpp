/*
 * Keeps pixmaps in the order they were added and hands them out by that index, fitting each to the
 * list's size on the way in.
 */
#include "platform/controls/ImageList.h"

namespace plat {

TImageList::TImageList(QObject* parent, const QString& name, int width, int height)
    : QObject(parent), m_width(width), m_height(height)
{
    setObjectName(name);
}

int TImageList::add(const QPixmap& image)
{
    // Scaling keeps the proportions, so a 32 x 16 image in a 16 x 16 list is stored as 16 x 8.
    m_images.push_back(image.size() == QSize(m_width, m_height)
                           ? image
                           : image.scaled(m_width, m_height, Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation));
    return Count() - 1;
}

QPixmap TImageList::image(int index) const
{
    // An index out of range, such as -1, gives a null pixmap, which icon() turns into a null icon.
    return index >= 0 && index < Count() ? m_images[size_t(index)] : QPixmap();
}

QIcon TImageList::icon(int index) const
{
    const QPixmap p = image(index);
    return p.isNull() ? QIcon() : QIcon(p);
}

} // namespace plat
