// Any bytes as the settings file: keys read, then a key changed and one added.
#include "platform/system/Error.h"
#include "platform/system/IniFile.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Worked out once per process; the process id keeps parallel fuzzers off each other's file.
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz-settings-%1.ini").arg(::getpid());
    {
        // Closed at the end of the block, so the bytes are on disk before the settings object is
        // given the path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    plat::TIniFile ini(path);
    try {
        (void)ini.ReadString(QStringLiteral("Settings"), QStringLiteral("Font"), QString());
        (void)ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("Scale"), 100);
        (void)ini.ReadBool(QStringLiteral("SlideShow"), QStringLiteral("Loop"), false);
        // 75 differs from the default of 100 used above and from the default of 0 used below, so a
        // key that was lost or not replaced cannot pass for the written one.
        ini.WriteInteger(QStringLiteral("Settings"), QStringLiteral("Scale"), 75);
        ini.WriteString(QStringLiteral("Print"), QStringLiteral("Name"), QStringLiteral("caf\u00e9"));
        if (ini.ReadInteger(QStringLiteral("Settings"), QStringLiteral("Scale"), 0) != 75)
            __builtin_trap(); // a written key must read back
    } catch (const plat::Error&) {
    }
    return 0;
}
