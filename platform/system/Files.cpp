#include "platform/system/Files.h"
#include "platform/system/Error.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// Length of the valid UTF-8 sequence at p (1..4), or 0 when the bytes there are not one.
int utf8SequenceLength(const unsigned char* p, qsizetype left)
{
    const unsigned char c = p[0];
    if (c < 0x80)
        return 1;
    int n;
    char32_t cp;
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

QByteArray nativePath(const QString& path) { return encodeName(path); }

} // namespace

QString decodeName(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const int n = utf8SequenceLength(p + i, size - i);
        if (n == 0) {
            out.append(QChar(char16_t(0xDC00 + p[i])));
            ++i;
        } else {
            out.append(QString::fromUtf8(reinterpret_cast<const char*>(p + i), n));
            i += n;
        }
    }
    return out;
}

QByteArray encodeName(const QString& name)
{
    QByteArray out;
    out.reserve(name.size());
    const qsizetype size = name.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = name.at(i).unicode();
        if (u >= 0xDC80 && u <= 0xDCFF) {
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

QByteArray readFile(const QString& path)
{
    const QByteArray p = nativePath(path);
    const int fd = p.isEmpty() ? -1 : ::open(p.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (p.isEmpty() || errno == ENOENT || errno == ENOTDIR)
            throw Error(QString::fromUtf8(msg::FileNotFound));
        throw Error(QStringLiteral("Cannot open file \"%1\". %2")
                        .arg(path, QString::fromLocal8Bit(strerror(errno))));
    }
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            throw Error(QStringLiteral("Read error on \"%1\". %2")
                            .arg(path, QString::fromLocal8Bit(strerror(err))));
        }
        if (n == 0)
            break;
        data.append(buffer, n);
    }
    ::close(fd);
    return data;
}

void writeFileReplacing(const QString& path, const QByteArray& data)
{
    QByteArray target = nativePath(path);
    const auto fail = [&] { throw Error(formatMessage(msg::UnableToWrite, path)); };
    if (target.isEmpty())
        fail();

    // A link is followed: the file it points to is replaced and the link stays.
    struct stat st;
    if (::lstat(target.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(target.constData(), nullptr)) {
            target = real;
            ::free(real);
        }
    }

    mode_t mode = 0666 & ~[] { mode_t m = ::umask(0); ::umask(m); return m; }();
    const bool existed = ::stat(target.constData(), &st) == 0;
    if (existed) {
        // Only a file that could be overwritten in place is replaced.
        if (!S_ISREG(st.st_mode) || ::access(target.constData(), W_OK) != 0)
            fail();
        mode = st.st_mode & 07777;
    }

    // The new file is made beside the old one (a short name, so a long file name still fits).
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    QByteArray temp = folder + "/.lumerama-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        fail();
    const char* p = data.constData();
    qsizetype left = data.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        p += n;
        left -= n;
    }
    if (existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid); // kept where allowed (as root)
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        fail();
    }
    // The new name is on disk too once the folder is synced.
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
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
