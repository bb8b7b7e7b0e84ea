#pragma once
#include "platform/graphics/Graphic.h"

#include <QStringList>
#include <cstdint>
#include <memory>

namespace plat {

// Loads the pictures of a list of files ahead of their use, on background threads, so
// that reading and decoding the next files overlaps with the work on the current one.
// take(i) gives file i's graphic as loading the file would (a JPEG already decoded into
// a 24-bit bitmap), or raises the error that loading it raises. BMP and JPEG files are
// loaded ahead; any other file, and a file that an earlier entry of the list names too
// (it changes before its second turn), is loaded by take itself. With no threads, take
// loads every file itself.
// Pictures whose decoded pixels take more bytes than this are loaded ahead one at a time:
// the next one only once the caller holds the one before it, so that the read-ahead holds
// at most one such picture (tests lower it).
int64_t& largePictureBytes();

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
