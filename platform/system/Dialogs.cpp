/*
 * Shows Qt's file, font, colour and message dialogs through one service object that can be swapped
 * at run time. Callers reach it through dialogs(), and setDialogs puts another in its place. The
 * file dialogs turn a request into Qt's terms with startPath and setFilter, run modally and give
 * back the chosen names. Cancelling comes back as an empty optional, so callers need no separate
 * flag.
 */
#include "platform/system/Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QMessageBox>

namespace plat {

namespace {

// Created on first use, and returned as a reference to the pointer itself so that setDialogs can
// replace what it holds.
std::unique_ptr<DialogService>& current()
{
    static std::unique_ptr<DialogService> service = std::make_unique<DialogService>();
    return service;
}

// "BMP|*.BMP|All|*.*" in the form Qt's dialog takes: "BMP (*.BMP *.bmp);;All (*.*)".
// Each pattern is given in small and in capital letters as well, so that a file matches
// whatever the case of its name; the dialog shows the name part alone (see setFilter).
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Names and patterns come in pairs; a last name without patterns is dropped.
    // "JPEG|*.jpg;*.jpeg" becomes "JPEG (*.jpg *.JPG *.jpeg *.JPEG)": the lower-case form of
    // "*.jpg" equals the pattern itself and is not listed twice.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            for (const QString& written : {pattern, pattern.toLower(), pattern.toUpper()})
                if (!patterns.contains(written))
                    patterns << written;
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

// The request's filter; the list shows each filter's name as the program wrote it, without
// the patterns that Qt would add a second time.
void setFilter(QFileDialog& dialog, const FileDialogRequest& r)
{
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(qtFilter(r.filter));
}

QString startPath(const FileDialogRequest& r)
{
    // Without a file name the dialog just opens in the folder; with both, "dir" and "a.bmp" give
    // "dir/a.bmp", which also preselects the name.
    if (r.fileName.isEmpty())
        return r.initialDir;
    return r.initialDir.isEmpty() ? r.fileName : r.initialDir + QLatin1Char('/') + r.fileName;
}

std::optional<QString> runFileDialog(QWidget* parent, const FileDialogRequest& r, bool save)
{
    QFileDialog dialog(parent, r.title, startPath(r), QString());
    setFilter(dialog, r);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::AnyFile);
    // The suffix is kept without its dot, so ".bmp" and "bmp" in a request mean the same.
    QString ext = r.defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    // A save dialog replaces an existing file without asking.
    if (save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Accepting with no file selected counts as cancelling, which also keeps first() below off an
    // empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

std::optional<QString> DialogService::openFile(QWidget* parent, const FileDialogRequest& r)
{
    return runFileDialog(parent, r, false);
}

std::optional<QString> DialogService::saveFile(QWidget* parent, const FileDialogRequest& r)
{
    return runFileDialog(parent, r, true);
}

std::optional<QStringList> DialogService::openPictures(QWidget* parent, const FileDialogRequest& r)
{
    QFileDialog dialog(parent, r.title, startPath(r), QString());
    // The preview pane goes into the dialog's own widget layout, which a native dialog would not
    // show.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    setFilter(dialog, r);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(r.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setSizeGripEnabled(true);
    // The preview pane: the picture under the cursor, scaled to fit.
    auto* preview = new QLabel(&dialog);
    // A fixed size keeps the pane from growing with its picture, and the scaling below relies on
    // it: a 400x200 picture is shown at 160x80.
    preview->setFixedSize(160, 160);
    preview->setAlignment(Qt::AlignCenter);
    preview->setFrameShape(QFrame::StyledPanel);
    // Column columnCount() is one past the last, so the pane stands to the right of the existing
    // widgets and spans their rows.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(preview, 0, grid->columnCount(), grid->rowCount(), 1);
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, [preview](const QString& path) {
        // A folder or a file Qt cannot read gives a null pixmap, which clears the pane instead of
        // leaving the previous picture there.
        const QPixmap pixmap(path);
        preview->setPixmap(pixmap.isNull() ? QPixmap()
                                           : pixmap.scaled(preview->size(), Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QFont> DialogService::chooseFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    // On cancel getFont still returns a font, the initial one, so only ok tells the two cases
    // apart.
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> DialogService::chooseColor(QWidget* parent, const QColor& initial)
{
    const QColor color = QColorDialog::getColor(initial, parent);
    // An invalid colour is how QColorDialog reports a cancel.
    if (!color.isValid())
        return std::nullopt;
    return color;
}

std::optional<DialogService::FontChoice> DialogService::chooseFontAndColor(QWidget* parent, const QFont& initial,
                                                                          const QColor& color)
{
    QFontDialog dialog(initial, parent);
    // The colour button is added to the dialog's widget layout, so Qt's own dialog is needed here
    // as well.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    // Stays empty until a colour is picked, so the caller can tell an untouched colour from a
    // chosen one.
    std::optional<QColor> chosenColor;
    auto* colorButton = new QPushButton(QStringLiteral("Color..."), &dialog);
    const auto showColor = [colorButton](const QColor& c) {
        QPixmap swatch(24, 12);
        swatch.fill(c);
        colorButton->setIcon(QIcon(swatch));
    };
    showColor(color);
    // Capturing locals by reference works because the button can only be clicked while exec()
    // below is running.
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        // Starts from the last colour picked in this dialog, or from the caller's when there is
        // none yet; cancelling keeps that pick.
        const QColor c = QColorDialog::getColor(chosenColor.value_or(color), &dialog);
        if (c.isValid()) {
            chosenColor = c;
            showColor(c);
        }
    });
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(colorButton, grid->rowCount(), 0);
    else if (dialog.layout())
        dialog.layout()->addWidget(colorButton);
    // Cancelling the font dialog also discards a colour picked in it.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoice{dialog.selectedFont(), chosenColor};
}

void DialogService::showMessage(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QString(), text, QMessageBox::Ok);
}

void DialogService::showError(QWidget* parent, const QString& text)
{
    QMessageBox::critical(parent, QString(), text, QMessageBox::Ok);
}

// The reference is valid only until the next setDialogs, so fetch it anew for each use rather than
// keeping it.
DialogService& dialogs() { return *current(); }

void setDialogs(std::unique_ptr<DialogService> service)
{
    // Null is turned into a fresh standard service, so the pointer that dialogs() dereferences is
    // not empty. The previous service is destroyed here, so do not call this while one of its
    // dialogs is still open.
    current() = service ? std::move(service) : std::make_unique<DialogService>();
}

} // namespace plat
