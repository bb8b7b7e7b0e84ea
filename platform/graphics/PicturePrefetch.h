#pragma once
#include "platform/graphics/Graphic.h"

#include <QStringList>
#include <memory>

namespace plat {

// Loads the pictures of a list of files ahead of their use, on background threads, so
// that reading and decoding the next files overlaps with the work on the current one.
// take(i) gives file i's graphic as loading the file would (a JPEG already decoded into
// a 24-bit bitmap), or raises the error that loading it raises. BMP and JPEG files are
// loaded ahead; any other file, and a file that an earlier entry of the list names too
// (it changes before its second turn), is loaded by take itself. With no threads, take
// loads every file itself.
class PicturePrefetch {
public:
    // threads: how many files are loaded at once ahead of the one taken.
    PicturePrefetch(const QStringList& paths, int threads);
    ~PicturePrefetch(); // waits for the loads under way

    // Files must be taken in order, each once.
    std::unique_ptr<Graphic> take(int index);

private:
    struct State;
    std::unique_ptr<State> m;
};

} // namespace plat
