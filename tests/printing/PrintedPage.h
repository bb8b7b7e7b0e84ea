#pragma once
// Jobs that the loopback printer of scripts/test received, rasterised as the printer would.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// The folder where the loopback printer keeps its jobs; empty when the suite started none.
inline QString jobFolder() { return qEnvironmentVariable("LUMERAMA_PRINT_JOBS"); }

inline QStringList jobs()
{
    return QDir(jobFolder()).entryList({QStringLiteral("job-*")}, QDir::Files, QDir::Name);
}

// Waits for a job that is not among before; empty when none comes.
inline QString nextJob(const QStringList& before, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        for (const QString& job : jobs())
            if (!before.contains(job))
                return jobFolder() + QLatin1Char('/') + job;
        QTest::qWait(20);
    }
    return QString();
}

inline QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The number of pages of a PDF job, -1 when it is no PDF.
inline int pageCount(const QString& job)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {job});
    for (const QString& line : info.split('\n'))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The top-left width x height pixels of page 1 rasterised at dpi. Poppler's cairo output is
// used: its splash output paints one more row and column where a picture ends on a pixel's
// edge.
inline QImage rasterise(const QString& job, int dpi, int width, int height)
{
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/page");
    runTool(QStringLiteral("pdftocairo"),
            {"-png", "-r", QString::number(dpi), "-antialias", "none", "-f", "1", "-l", "1", "-x", "0", "-y", "0",
             "-W", QString::number(width), "-H", QString::number(height), "-singlefile", job, out});
    return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The smallest rectangle holding every pixel that is not white; empty for a blank page.
inline QRect inkedArea(const QImage& page)
{
    QRect area;
    for (int y = 0; y < page.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF)
                area |= QRect(x, y, 1, 1);
    }
    return area;
}
