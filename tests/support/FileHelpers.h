#pragma once
// Small helpers for tests on real files.
#include "platform/system/Error.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>
#include <functional>

// The file's bytes, or "<missing>" when it cannot be read.
inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(f.write(data), data.size());
}

// The message of the plat::Error that f raises ("" if none).
inline QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const plat::Error& e) {
        return e.message();
    }
    return QString();
}
