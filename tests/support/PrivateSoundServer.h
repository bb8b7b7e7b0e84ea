#pragma once
// A sound server of one test's or benchmark's own: PulseAudio with a null sink "nullsink"
// and whatever modules the caller adds, in a temporary folder, stopped at the end.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

class PrivateSoundServer {
public:
    // Starts the server with these extra modules ("module-sine-source source_name=sine").
    explicit PrivateSoundServer(const QStringList& modules = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.path() + QStringLiteral("/runtime"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path() + QStringLiteral("/runtime"));
        m_daemon.setProcessEnvironment(env);
        m_daemon.setStandardOutputFile(m_dir.path() + QStringLiteral("/log"));
        m_daemon.setStandardErrorFile(m_dir.path() + QStringLiteral("/log"), QIODevice::Append);
        QStringList args{QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                         QStringLiteral("--disable-shm=yes"), QStringLiteral("--system=false"),
                         QStringLiteral("--log-level=error"),
                         QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket()),
                         QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=nullsink")};
        for (const QString& m : modules)
            args << QStringLiteral("-L") << m;
        args << QStringLiteral("-L") << QStringLiteral("module-always-sink");
        m_daemon.start(QStringLiteral("pulseaudio"), args);
        for (int i = 0; i < 100 && m_daemon.state() != QProcess::NotRunning && !QFileInfo::exists(socket()); ++i)
            QThread::msleep(50);
    }
    ~PrivateSoundServer()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    bool ok() const { return QFileInfo::exists(socket()); }
    // What the server wrote to its log (why it did not start, say).
    QByteArray log() const
    {
        QFile f(m_dir.path() + QStringLiteral("/log"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QByteArray address() const { return "unix:" + socket().toLocal8Bit(); }
    // Makes this process (and the processes it starts) use this server; call it before the
    // first use of sound.
    void use() const { qputenv("PULSE_SERVER", address()); }
    // Runs pactl on this server; true when it succeeded.
    bool pactl(const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(address()));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("pactl"), args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    QString socket() const { return m_dir.path() + QStringLiteral("/native"); }

    // A folder name without blanks: the server's module arguments split at them.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/lumerama-sound-XXXXXX")};
    QProcess m_daemon;
};

// What the private server's null sink plays, as 8000 Hz, 8-bit mono, recorded from its
// monitor while the event loop runs.
class SinkRecording {
public:
    explicit SinkRecording(const PrivateSoundServer& server)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PULSE_SERVER"), QString::fromLocal8Bit(server.address()));
        m_parec.setProcessEnvironment(env);
        m_parec.start(QStringLiteral("parec"),
                      {QStringLiteral("-d"), QStringLiteral("nullsink.monitor"), QStringLiteral("--raw"),
                       QStringLiteral("--format=u8"), QStringLiteral("--rate=8000"), QStringLiteral("--channels=1"),
                       QStringLiteral("--latency-msec=10")});
        started = m_parec.waitForReadyRead(5000);
        m_parec.readAll();
    }
    ~SinkRecording()
    {
        m_parec.kill();
        m_parec.waitForFinished(2000);
    }
    // The samples recorded since the last call.
    QByteArray take()
    {
        m_parec.waitForReadyRead(50);
        return m_parec.readAll();
    }
    // The samples more than `threshold` away from silence.
    static int loud(const QByteArray& samples, int threshold = 20)
    {
        int n = 0;
        for (char c : samples)
            n += std::abs(int(uchar(c)) - 128) > threshold;
        return n;
    }

    bool started = false;

private:
    QProcess m_parec;
};
