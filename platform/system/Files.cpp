#include "platform/system/Files.h"
#include "platform/system/Error.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// Length of the valid UTF-8 sequence at p (1..4) with its code point, or 0 when the bytes
// there are not one.
int utf8Sequence(const unsigned char* p, qsizetype left, char32_t& cp)
{
    const unsigned char c = p[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    int n;
    if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; }
    else return 0;
    if (left < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// The path as the system takes it; empty when no file can have that name (a NUL inside
// would make the system see a shorter one).
QByteArray nativePath(const QString& path)
{
    if (path.contains(QChar(u'\0')))
        return QByteArray();
    return encodeName(path);
}

// No file read whole is larger than this: beyond it the input is not a real file.
constexpr qint64 MaxReadSize = qint64(1) << 30;
// Links followed one after another before a rewrite gives up.
constexpr int MaxLinkHops = 40;
// Prefix of the temporary files of a rewrite; six letters or digits follow it.
constexpr char TempPrefix[] = ".lumerama-";
constexpr int TempRandomLength = 6;

QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

QByteArray nameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// Where a rewrite lands: the final name once links are followed, and what is there now.
struct Landing {
    QByteArray folder;
    QByteArray name;
    bool exists = false;
    struct stat st {};
};

// Follows links only while each belongs to the running user or to root; a dangling link,
// a loop or someone else's link is refused.
bool resolveLanding(QByteArray path, Landing& out)
{
    const uid_t me = ::geteuid();
    for (int hop = 0;; ++hop) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0) {
            if (errno != ENOENT || hop > 0)
                return false;
            out.exists = false;
            break;
        }
        if (!S_ISLNK(st.st_mode)) {
            out.exists = true;
            out.st = st;
            break;
        }
        if (hop >= MaxLinkHops || (st.st_uid != me && st.st_uid != 0))
            return false;
        QByteArray link(qsizetype(PATH_MAX) + 1, '\0');
        const ssize_t n = ::readlink(path.constData(), link.data(), size_t(link.size()));
        if (n <= 0 || n >= link.size())
            return false;
        link.truncate(n);
        path = link.startsWith('/') ? link : folderOf(path) + '/' + link;
    }
    out.folder = folderOf(path);
    out.name = nameOf(path);
    return !out.name.isEmpty() && out.name != "." && out.name != "..";
}

bool isTempName(const char* name)
{
    const size_t prefix = sizeof TempPrefix - 1;
    if (std::strncmp(name, TempPrefix, prefix) != 0 || std::strlen(name) != prefix + TempRandomLength)
        return false;
    for (const char* p = name + prefix; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)))
            return false;
    return true;
}

// Removes what rewrites killed half-way left behind in the folder: temporary files of the
// running user that no live rewrite holds locked.
void removeStaleTemps(int dirFd)
{
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTempName(entry->d_name))
            continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// The folders whose leftovers this run has cleared already. A rewrite leaves a temporary
// file behind only when its process dies, so one look per folder and run finds them all;
// later rewrites there cost the same in a folder of ten files or of ten thousand.
void removeStaleTempsOnce(int dirFd, const QByteArray& folder)
{
    struct stat st;
    if (::fstat(dirFd, &st) != 0)
        return;
    static std::mutex mutex;
    static std::set<std::tuple<dev_t, ino_t, QByteArray>> cleared;
    {
        std::lock_guard lock(mutex);
        if (!cleared.emplace(st.st_dev, st.st_ino, folder).second)
            return;
    }
    removeStaleTemps(dirFd);
}

// A new temporary file in the folder, locked for as long as it is open.
int createTemp(int dirFd, QByteArray& name)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[TempRandomLength];
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random))
            return -1;
        name = TempPrefix;
        for (unsigned char r : random)
            name += letters[r % (sizeof letters - 1)];
        const int fd = ::openat(dirFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// done counts the bytes written, also when a write fails.
bool writeAll(int fd, const char* p, qsizetype left, off_t offset, qsizetype& done)
{
    done = 0;
    while (left > 0) {
        const ssize_t n = ::pwrite(fd, p, size_t(left), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
        offset += n;
        done += n;
    }
    return true;
}

bool writeAll(int fd, const char* p, qsizetype left, off_t offset)
{
    qsizetype done = 0;
    return writeAll(fd, p, left, offset, done);
}

// A file larger than the size limit makes write fail instead of killing the program, so
// that the temporary file can still be removed.
void ignoreFileSizeSignal()
{
    static const bool done = [] {
        struct sigaction old {};
        if (::sigaction(SIGXFSZ, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
            ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

enum class Outcome { Written, Refused, NeedsInPlace };

// Writes a new file beside the landing and renames it over the old one; the old file's
// owner, group and mode are kept exactly or nothing is written.
Outcome replaceAtomically(int dirFd, const Landing& at, const QByteArray& data)
{
    mode_t mode = 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }();
    if (at.exists)
        mode = at.st.st_mode & 07777;
    removeStaleTempsOnce(dirFd, at.folder);
    QByteArray temp;
    const int fd = createTemp(dirFd, temp);
    if (fd < 0)
        return errno == EACCES || errno == EPERM || errno == EROFS ? Outcome::NeedsInPlace : Outcome::Refused;
    Outcome result = Outcome::Refused;
    bool ok = writeAll(fd, data.constData(), data.size(), 0);
    if (ok && at.exists && (at.st.st_uid != ::geteuid() || at.st.st_gid != ::getegid())
        && ::fchown(fd, at.st.st_uid, at.st.st_gid) != 0) {
        ok = false;
        result = Outcome::NeedsInPlace;
    }
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = ok && ::renameat(dirFd, temp.constData(), dirFd, at.name.constData()) == 0;
    if (!ok)
        ::unlinkat(dirFd, temp.constData(), 0);
    ::close(fd);
    if (!ok)
        return result;
    ::fsync(dirFd); // the new name is on disk too
    return Outcome::Written;
}

// Brings the file from what it holds (now) to the text to (the file being as long as the
// longer of the two): each run of bytes that differ is written by itself, first to last or
// last to first. now follows what the file holds, also when a write fails.
bool writeDifferences(int fd, QByteArray& now, const QByteArray& to, bool backwards)
{
    struct Run {
        qsizetype start, end;
    };
    std::vector<Run> runs;
    for (qsizetype i = 0; i < to.size();) {
        if (i < now.size() && to[i] == now[i]) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < to.size() && (end >= now.size() || to[end] != now[end]))
            ++end;
        runs.push_back({i, end});
        i = end;
    }
    if (backwards)
        std::reverse(runs.begin(), runs.end());
    for (const Run& run : runs) {
        // Only the last run reaches past the end, and it starts at it or before: no hole.
        qsizetype done = 0;
        const bool ok = writeAll(fd, to.constData() + run.start, run.end - run.start, run.start, done);
        if (now.size() < run.start + done)
            now.resize(run.start + done);
        std::memcpy(now.data() + run.start, to.constData() + run.start, size_t(done));
        if (!ok)
            return false;
    }
    return true;
}

// Writes over the file's own bytes, passing through the steps in order, then cuts the file
// to data's length. When that fails the file goes back through the steps it passed, each
// written in the other order, so that it passes through the same texts again, and is cut
// to its old length.
bool writeInPlace(int dirFd, const Landing& at, const QByteArray& data, const QList<InPlaceStep>& steps)
{
    const int fd = ::openat(dirFd, at.name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && st.st_dev == at.st.st_dev && st.st_ino == at.st.st_ino
        && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_size <= MaxReadSize;
    QByteArray old;
    if (ok) {
        old.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (ok && got < old.size()) {
            const ssize_t n = ::pread(fd, old.data() + got, size_t(old.size() - got), got);
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            got += ok ? n : 0;
        }
    }
    if (ok) {
        QList<InPlaceStep> path = steps;
        path << InPlaceStep{data};
        QByteArray now = old; // what the file holds, byte for byte, up to its end
        qsizetype passed = 0; // steps begun
        for (; ok && passed < path.size(); ++passed)
            ok = writeDifferences(fd, now, path[passed].text, path[passed].lastFirst);
        if (ok) {
            ok = ::ftruncate(fd, data.size()) == 0;
            if (ok)
                now.truncate(data.size());
            ok = ok && ::fsync(fd) == 0;
        }
        if (!ok) {
            // Back through the texts passed, the last one reached first; then the old length.
            for (qsizetype i = passed - 1; i-- > 0;)
                (void)writeDifferences(fd, now, path[i].text, !path[i].lastFirst);
            (void)writeDifferences(fd, now, old, true);
            (void)!::ftruncate(fd, old.size());
            ::fsync(fd);
        }
    }
    ::close(fd);
    return ok;
}

void writeFile(const QString& path, const QByteArray& data, bool inPlaceAllowed,
               const std::function<QList<InPlaceStep>()>& steps = {})
{
    const auto fail = [&] { throw Error(formatMessage(msg::UnableToWrite, path)); };
    const QByteArray native = nativePath(path);
    Landing at;
    if (native.isEmpty() || !resolveLanding(native, at))
        fail();
    // Only a single-named regular file that could be overwritten is replaced.
    if (at.exists
        && (!S_ISREG(at.st.st_mode) || at.st.st_nlink != 1
            || ::access((at.folder + '/' + at.name).constData(), W_OK) != 0))
        fail();
    ignoreFileSizeSignal();
    const int dirFd = ::open(at.folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        fail();
    // From here on the folder is fixed; what is in it must still be what was checked.
    struct stat now;
    const bool there = ::fstatat(dirFd, at.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
    if (there != at.exists || (there && (now.st_dev != at.st.st_dev || now.st_ino != at.st.st_ino))) {
        ::close(dirFd);
        fail();
    }
    Outcome outcome = replaceAtomically(dirFd, at, data);
    if (outcome == Outcome::NeedsInPlace && inPlaceAllowed && at.exists)
        outcome = writeInPlace(dirFd, at, data, steps ? steps() : QList<InPlaceStep>()) ? Outcome::Written : Outcome::Refused;
    ::close(dirFd);
    if (outcome != Outcome::Written)
        fail();
}

} // namespace

QString decodeName(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        // A run of ASCII in one piece.
        qsizetype ascii = i;
        while (ascii < size && p[ascii] < 0x80)
            ++ascii;
        if (ascii > i) {
            out.append(QLatin1StringView(bytes.constData() + i, ascii - i));
            i = ascii;
            continue;
        }
        char32_t cp = 0;
        const int n = utf8Sequence(p + i, size - i, cp);
        if (n == 0) {
            out.append(QChar(char16_t(0xDC00 + p[i])));
            ++i;
            continue;
        }
        if (cp > 0xFFFF) {
            out.append(QChar(QChar::highSurrogate(cp)));
            out.append(QChar(QChar::lowSurrogate(cp)));
        } else {
            out.append(QChar(char16_t(cp)));
        }
        i += n;
    }
    return out;
}

QByteArray encodeName(const QString& name)
{
    // Without surrogates a name is plain UTF-8.
    if (std::none_of(name.begin(), name.end(), [](QChar c) { return c.isSurrogate(); }))
        return name.toUtf8();
    QByteArray out;
    out.reserve(name.size());
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = name.at(i).unicode();
        if (u < 0x80) {
            out.append(char(u));
        } else if (u >= 0xDC80 && u <= 0xDCFF) {
            out.append(char(u - 0xDC00));
        } else if (QChar::isHighSurrogate(u) && i + 1 < size && name.at(i + 1).isLowSurrogate()) {
            out.append(name.mid(i, 2).toUtf8());
            ++i;
        } else {
            out.append(QString(QChar(u)).toUtf8());
        }
    }
    return out;
}

bool fileExists(const QString& path)
{
    struct stat st;
    const QByteArray p = nativePath(path);
    return !p.isEmpty() && ::stat(p.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<bool> filesExist(const QStringList& paths)
{
    // Each test waits on the system; a long list is split among a few threads, each
    // testing its own stretch, so the waits overlap.
    constexpr qsizetype PerThread = 512;
    constexpr qsizetype MaxThreads = 4;
    const qsizetype n = paths.size();
    std::vector<char> found(size_t(n), 0);
    const qsizetype threads = std::clamp<qsizetype>(n / PerThread, 1, MaxThreads);
    const auto test = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            found[size_t(i)] = fileExists(paths[i]);
    };
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads; ++t) {
        const qsizetype from = n * t / threads, to = n * (t + 1) / threads;
        try {
            helpers.emplace_back(test, from, to);
        } catch (const std::system_error&) {
            test(from, to); // no thread to spare: tested here
        }
    }
    test(0, n / threads);
    for (std::thread& helper : helpers)
        helper.join();
    return std::vector<bool>(found.begin(), found.end());
}

QByteArray readFile(const QString& path)
{
    const QByteArray p = nativePath(path);
    // Not blocking on open: a FIFO would wait for a writer.
    const int fd = p.isEmpty() ? -1 : ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (p.isEmpty() || errno == ENOENT || errno == ENOTDIR)
            throw Error(namingFile(QString::fromUtf8(msg::FileNotFound), path));
        throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(path, QString::fromLocal8Bit(strerror(errno))));
    }
    const auto failWith = [&](const QString& message) {
        ::close(fd);
        throw Error(message);
    };
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        failWith(QStringLiteral("Cannot open file \"%1\". It is not a regular file").arg(path));
    const QString tooLarge = QStringLiteral("Cannot open file \"%1\". It is larger than 1 GiB").arg(path);
    if (st.st_size > MaxReadSize)
        failWith(tooLarge);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const auto readSome = [&](char* into, qsizetype room) {
        for (;;) {
            const ssize_t n = ::read(fd, into, size_t(room));
            if (n >= 0)
                return qsizetype(n);
            if (errno != EINTR)
                failWith(QStringLiteral("Read error on \"%1\". %2")
                             .arg(path, QString::fromLocal8Bit(strerror(errno))));
        }
    };
    QByteArray data;
    try {
        // The size fstat gives is read straight into the array, in one read as a rule.
        data.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < data.size()) {
            const qsizetype n = readSome(data.data() + got, data.size() - got);
            if (n == 0)
                break;
            got += n;
        }
        // A file that shrank meanwhile ends early; one that grew, or reports no size
        // (under /proc, say), goes on past it.
        data.truncate(got);
        if (got == qsizetype(st.st_size)) {
            // The rest comes in pieces, joined once it has ended: a file that never ends
            // then costs the cap, not twice that in copies of a growing array.
            constexpr qsizetype Piece = qsizetype(1) << 20;
            std::vector<QByteArray> pieces;
            qsizetype total = data.size();
            for (;;) {
                QByteArray piece(Piece, Qt::Uninitialized);
                qsizetype filled = 0;
                while (filled < Piece) {
                    const qsizetype n = readSome(piece.data() + filled, Piece - filled);
                    if (n == 0)
                        break;
                    filled += n;
                }
                // Files that report one size and never end stop here.
                if (total + filled > MaxReadSize)
                    failWith(tooLarge);
                total += filled;
                piece.truncate(filled);
                const bool ended = filled < Piece;
                if (filled > 0)
                    pieces.push_back(std::move(piece));
                if (ended)
                    break;
            }
            data.reserve(total);
            for (const QByteArray& piece : pieces)
                data.append(piece);
        }
    } catch (const std::bad_alloc&) {
        failWith(QStringLiteral("Not enough memory to read \"%1\"").arg(path));
    }
    ::close(fd);
    return data;
}

void writeFileReplacing(const QString& path, const QByteArray& data) { writeFile(path, data, false); }

void writeFileReplacingOrInPlace(const QString& path, const QByteArray& data,
                                 const std::function<QList<InPlaceStep>()>& steps)
{
    writeFile(path, data, true, steps);
}

bool deleteFile(const QString& path)
{
    const QByteArray p = nativePath(path);
    return !p.isEmpty() && ::unlink(p.constData()) == 0;
}

QString extractFileExt(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (dot < 0 || dot < slash)
        return QString();
    return path.mid(dot);
}

QString lowerExt(const QString& path) { return extractFileExt(path).toLower(); }

QString programPath()
{
    const QString p = QCoreApplication::applicationFilePath();
    return p.isEmpty() ? QStringLiteral("lumerama") : p;
}

QString programDir()
{
    return QFileInfo(programPath()).absolutePath();
}

} // namespace plat
