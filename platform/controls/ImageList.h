#pragma once
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <vector>

namespace plat {

// Images of one size for menu items and tool buttons, by index.
class TImageList : public QObject {
    Q_OBJECT
public:
    TImageList(QObject* parent, const QString& name, int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Count() const { return int(m_images.size()); }
    int add(const QPixmap& image);
    QPixmap image(int index) const;
    QIcon icon(int index) const;

private:
    int m_width, m_height;
    std::vector<QPixmap> m_images;
};

} // namespace plat
