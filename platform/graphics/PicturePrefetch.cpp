#include "platform/graphics/PicturePrefetch.h"
#include "platform/graphics/JpegImage.h"
#include "platform/graphics/Picture.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace plat {

namespace {

bool loadedAhead(const QString& path)
{
    const QString ext = lowerExt(path);
    return ext == QLatin1String(".bmp") || ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg");
}

// The file as loading it gives it; a JPEG decoded as the picture control would decode it.
// A JPEG whose pixels cannot be decoded is passed on as it is: the error then comes where
// the picture is used, as without the prefetch. Before the pixels are decoded (a BMP
// before it is read), beforeDecoding learns how many bytes they take and may wait.
std::unique_ptr<Graphic> load(const QString& path, const std::function<void(int64_t)>& beforeDecoding = {})
{
    std::unique_ptr<Graphic> graphic = graphicForExtension(path);
    auto* jpeg = dynamic_cast<JpegImage*>(graphic.get());
    if (!jpeg && beforeDecoding) {
        struct stat st;
        if (::stat(encodeName(path).constData(), &st) == 0)
            beforeDecoding(int64_t(st.st_size));
    }
    graphic->loadFromFile(path);
    if (jpeg) {
        if (beforeDecoding)
            beforeDecoding(int64_t(Bitmap::strideFor(jpeg->width(), PixelFormat::pf24bit)) * jpeg->height());
        try {
            auto decoded = std::make_unique<Bitmap>(JpegImage::decode(jpeg->data()));
            if (decoded->width() == jpeg->width() && decoded->height() == jpeg->height())
                return decoded;
        } catch (const Error&) {
        }
    }
    return graphic;
}

// For each file, whether an earlier entry of the list names the same file (the same path,
// or the same file through a link): it is rewritten before this entry is reached, so this
// entry must not be read ahead.
std::vector<bool> repeatsAnEarlierFile(const QStringList& paths)
{
    std::vector<bool> repeats(size_t(paths.size()), false);
    std::set<std::pair<dev_t, ino_t>> files;
    std::set<QString> names;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        struct stat st;
        const bool known = ::stat(encodeName(paths[i]).constData(), &st) == 0;
        const bool seenName = !names.insert(paths[i]).second;
        const bool seenFile = known && !files.insert({st.st_dev, st.st_ino}).second;
        repeats[size_t(i)] = seenName || seenFile;
    }
    return repeats;
}

} // namespace

int64_t& largePictureBytes()
{
    static int64_t bytes = int64_t(256) << 20;
    return bytes;
}

struct PicturePrefetch::State {
    struct Slot {
        bool started = false;
        bool done = false;
        std::unique_ptr<Graphic> graphic;
        std::exception_ptr error;
    };
    QStringList paths;
    std::vector<bool> repeats;
    std::vector<Slot> files;
    int threads = 0;
    int taken = 0;  // files asked for so far
    int handed = 0; // files the caller holds or has let go of
    int next = 0;  // next file for a thread to load
    bool stopping = false;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::thread> workers;

    // The next file to load ahead, or -1 when there is none (yet); under the lock.
    int nextToLoad()
    {
        while (next < int(paths.size()) && (!loadedAhead(paths[next]) || repeats[size_t(next)]))
            ++next;
        if (next >= int(paths.size()) || next >= taken + threads)
            return -1;
        files[size_t(next)].started = true;
        return next++;
    }

    void work()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            int index = -1;
            changed.wait(lock, [&] { return stopping || (index = nextToLoad()) >= 0 || next >= int(paths.size()); });
            if (stopping || index < 0)
                return;
            const QString path = paths[index];
            lock.unlock();
            std::unique_ptr<Graphic> graphic;
            std::exception_ptr error;
            try {
                graphic = load(path, [&](int64_t bytes) {
                    if (bytes <= largePictureBytes())
                        return;
                    std::unique_lock wait(mutex);
                    changed.wait(wait, [&] { return stopping || index <= handed; });
                    if (stopping)
                        throw Error(QStringLiteral("Loading ahead stopped"));
                });
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            Slot& slot = files[size_t(index)];
            slot.graphic = std::move(graphic);
            slot.error = error;
            slot.done = true;
            changed.notify_all();
        }
    }
};

PicturePrefetch::PicturePrefetch(const QStringList& paths, int threads) : m(std::make_unique<State>())
{
    m->paths = paths;
    m->repeats = repeatsAnEarlierFile(paths);
    m->files.resize(size_t(paths.size()));
    m->threads = std::max(threads, 0);
    for (int t = 0; t < m->threads && t < int(paths.size()); ++t)
        m->workers.emplace_back([this] { m->work(); });
}

PicturePrefetch::~PicturePrefetch()
{
    {
        std::lock_guard lock(m->mutex);
        m->stopping = true;
    }
    m->changed.notify_all();
    for (std::thread& worker : m->workers)
        worker.join();
}

std::unique_ptr<Graphic> PicturePrefetch::take(int index)
{
    std::unique_ptr<Graphic> graphic;
    std::exception_ptr error;
    {
        std::unique_lock lock(m->mutex);
        State::Slot& slot = m->files[size_t(index)];
        m->taken = index + 1;
        m->changed.notify_all(); // room for one more ahead
        if (!slot.started) {
            // Not loaded ahead: loaded here (the threads skip it from now on).
            slot.started = true;
            if (m->next == index)
                ++m->next;
            lock.unlock();
            try {
                graphic = load(m->paths[index]);
            } catch (...) {
                error = std::current_exception();
            }
        } else {
            m->changed.wait(lock, [&] { return slot.done; });
            error = slot.error;
            graphic = std::move(slot.graphic);
        }
    }
    // The file is the caller's now (or its error is): a large next one may be decoded.
    {
        std::lock_guard lock(m->mutex);
        m->handed = index + 1;
    }
    m->changed.notify_all();
    if (error)
        std::rethrow_exception(error);
    return graphic;
}

} // namespace plat
