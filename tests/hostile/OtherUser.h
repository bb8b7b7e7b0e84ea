#pragma once
// Files owned by another user, and code run as that user, for the ownership tests.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

struct OtherUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

// "nobody", when the tests run as root and can hand files to it.
inline std::optional<OtherUser> otherUser()
{
    if (::geteuid() != 0)
        return std::nullopt;
    const passwd* pw = ::getpwnam("nobody");
    if (!pw || pw->pw_uid == 0)
        return std::nullopt;
    return OtherUser{pw->pw_uid, pw->pw_gid};
}

#define REQUIRE_OTHER_USER(user)                                                                         \
    const auto user##Found = otherUser();                                                                \
    if (!user##Found)                                                                                    \
        QSKIP("needs root and the user \"nobody\" to make files owned by another user");               \
    const OtherUser user = *user##Found

inline QByteArray native(const QString& path) { return QFile::encodeName(path); }

inline void giveTo(const QString& path, const OtherUser& user)
{
    QCOMPARE(::lchown(native(path).constData(), user.uid, user.gid), 0);
}

inline struct stat statOf(const QString& path, bool followLink = true)
{
    struct stat st {};
    if (followLink)
        ::stat(native(path).constData(), &st);
    else
        ::lstat(native(path).constData(), &st);
    return st;
}

// Runs body in a child process; its return value is the child's exit status, -signal when
// a signal ended it. With a user given, the child runs as that user.
inline int inChild(const std::function<int()>& body, std::optional<OtherUser> user = std::nullopt)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (user && (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 || ::setuid(user->uid) != 0))
            ::_exit(100);
        int rc = 101;
        try {
            rc = body();
        } catch (...) {
            rc = 102;
        }
        ::_exit(rc);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}
