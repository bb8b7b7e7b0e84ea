#pragma once
// Runs the program's forms against real files in a temporary folder.
#include "platform/controls/Image.h"
#include "platform/controls/Menus.h"
#include "platform/controls/StatusBar.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/PictureRewrite.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Files.h"
#include "platform/system/SoundPlayer.h"
#include "settings/SettingsDialog.h"
#include "viewer/Program.h"
#include "viewer/MainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/RecordingSoundPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Byte-exact names: the platform's own writer.
inline void writeBytes(const QString& path, const QByteArray& data)
{
    plat::writeFileReplacing(path, data);
}

// The file's bytes through the platform's reader, or "<missing>" when it cannot be read.
inline QByteArray readBytes(const QString& path)
{
    try {
        return plat::readFile(path);
    } catch (...) {
        return QByteArray("<missing>");
    }
}

// A picture file of one colour: ".bmp" or ".jpg" by the name's extension.
inline void writePicture(const QString& path, int width, int height, int red = 200, int green = 100,
                         int blue = 50)
{
    plat::Bitmap bmp(width, height, plat::PixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bmp.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = uint8_t(blue);
            row[3 * x + 1] = uint8_t(green);
            row[3 * x + 2] = uint8_t(red);
        }
    }
    plat::writePicture24(bmp, path);
}

// A stand-in for the desktop's URL handler: folder/xdg-open appends its arguments as one
// line to log and exits with status. Put folder in PATH to use it.
inline void writeUrlHandler(const QString& folder, const QString& log, int status)
{
    const QString handler = folder + QStringLiteral("/xdg-open");
    writeBytes(handler, "#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + plat::encodeName(log) + "'\nexit "
                            + QByteArray::number(status) + "\n");
    QVERIFY(QFile::setPermissions(handler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// The text of a collection file: one line per picture, comments "c1", "c2", ... where
// none are given.
inline QByteArray collectionText(const QStringList& pictures, const QList<QByteArray>& comments = {})
{
    QByteArray text;
    for (int i = 0; i < pictures.size(); ++i) {
        const QByteArray comment = i < comments.size() ? comments[i] : "c" + QByteArray::number(i + 1);
        text += plat::encodeName(pictures[i]) + '^' + comment + "^\r\n";
    }
    return text;
}

// Writes the collection file glr of the pictures (see collectionText) and gives its path.
inline QString writeCollection(const QString& glr, const QStringList& pictures, const QList<QByteArray>& comments = {})
{
    writeBytes(glr, collectionText(pictures, comments));
    return glr;
}

// Pictures stem-1.ext .. stem-n.ext in folder, picture i of width + i by height + i and a
// colour of its own, so that no two look alike; their paths in order.
inline QStringList writeNumberedPictures(const QString& folder, const QString& stem, int n, const QString& ext,
                                         int width, int height)
{
    QStringList pictures;
    for (int i = 1; i <= n; ++i) {
        const QString picture = folder + QStringLiteral("/%1-%2%3").arg(stem).arg(i).arg(ext);
        writePicture(picture, width + i, height + i, (40 * i) % 256, (200 + 30 * i) % 256, (90 + 70 * i) % 256);
        pictures << picture;
    }
    return pictures;
}

// One run of the program: fresh unit variables, scripted dialogs, a recording sound
// player, the forms created in their order and the main window shown.
class ViewerRun {
public:
    explicit ViewerRun(const QStringList& params = QStringList(), bool show = true)
    {
        Project1::resetUnits();
        // A settings file of this run only, never the one beside the program.
        setSettingsFileName(m_settings.path() + QStringLiteral("/lumerama.ini"));
        auto scripted = std::make_unique<plat::ScriptedDialogs>();
        dialogs = scripted.get();
        plat::setDialogs(std::move(scripted));
        auto player = std::make_unique<plat::RecordingSoundPlayer>();
        sound = player.get();
        plat::setSoundPlayer(std::move(player));
        Project1::startUp(params);
        if (show)
            showMain();
    }
    ~ViewerRun()
    {
        Project1::shutDown();
        setSettingsFileName(QString());
        plat::setDialogs(nullptr);
        plat::setSoundPlayer(nullptr);
    }

    void showMain()
    {
        frmMain->show();
        QCoreApplication::processEvents();
    }

    // Answers the next open dialog: a file name, or cancel (nullopt).
    void answer(std::optional<QString> name) { dialogs->fileAnswers.push_back(std::move(name)); }

    // Opens a collection as the user does: the Open command, its dialog answered with glr.
    void open(const QString& glr)
    {
        answer(glr);
        click(frmMain->mnuOpen);
        QCoreApplication::processEvents();
    }

    // Runs a menu item as the user does (through the guard).
    static void click(plat::TMenuItem* item) { item->action()->trigger(); }

    static void setOuterHeight(int height)
    {
        frmMain->setOuterSize(frmMain->outerWidth(), height);
        QCoreApplication::processEvents();
    }

    plat::ScriptedDialogs* dialogs = nullptr;
    plat::RecordingSoundPlayer* sound = nullptr;

private:
    QTemporaryDir m_settings;
};

inline QString slotHint(int k) { return frmMain->Img[size_t(k)]->toolTip(); }
inline QString panel(int i) { return frmMain->StatusBar->panelText(i); }

// Writes a collection of the given pictures, comments "c1", "c2", ..., and opens it; no
// message may show and every picture is an entry.
inline void openCollection(ViewerRun& run, const QString& glr, const QStringList& pictures)
{
    run.open(writeCollection(glr, pictures));
    QVERIFY2(run.dialogs->errors.isEmpty(), qPrintable(run.dialogs->errors.join('\n')));
    QCOMPARE(ImageCount, int(pictures.size()));
}
