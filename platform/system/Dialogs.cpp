#include "platform/system/Dialogs.h"

#include "platform/graphics/Picture.h"
#include "platform/system/Error.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <functional>
#include <QMessageBox>

namespace plat {

namespace {

std::unique_ptr<DialogService>& current()
{
    static std::unique_ptr<DialogService> service = std::make_unique<DialogService>();
    return service;
}

// "BMP|*.BMP|All|*.*" in the form Qt's dialog takes: "BMP (*.BMP);;All (*.*)".
QString qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

QString startPath(const FileDialogRequest& r)
{
    if (r.fileName.isEmpty())
        return r.initialDir;
    return r.initialDir.isEmpty() ? r.fileName : r.initialDir + QLatin1Char('/') + r.fileName;
}

std::optional<QString> runFileDialog(QWidget* parent, const FileDialogRequest& r, bool save,
                                     const std::function<void(QFileDialog&)>& extend = {})
{
    QFileDialog dialog(parent, r.title, startPath(r), qtFilter(r.filter));
    if (extend)
        extend(dialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::AnyFile);
    QString ext = r.defaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog.setDefaultSuffix(ext);
    // A save dialog replaces an existing file without asking.
    if (save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// The picture of a file fitted into a box of the given size, with a line giving its own
// size; nothing for a file that is no readable picture.
void showPicturePreview(QLabel* preview, QLabel* size, const QString& path)
{
    preview->clear();
    size->clear();
    if (!QFileInfo(path).isFile())
        return;
    Picture picture;
    try {
        picture.loadFromFile(path);
    } catch (const Error&) {
        return;
    }
    if (picture.empty())
        return;
    const QSize fitted = QSize(picture.width(), picture.height()).scaled(preview->size(), Qt::KeepAspectRatio)
                             .boundedTo(QSize(picture.width(), picture.height()));
    QPixmap pixmap(fitted.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    picture.graphic()->draw(painter, QRect(QPoint(0, 0), pixmap.size()));
    painter.end();
    preview->setPixmap(pixmap);
    size->setText(QStringLiteral("(%1 x %2)").arg(picture.width()).arg(picture.height()));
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

std::optional<QString> DialogService::openPicture(QWidget* parent, const FileDialogRequest& r)
{
    // Qt's own dialog, so that a preview pane can sit beside the file list.
    return runFileDialog(parent, r, false, [](QFileDialog& dialog) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
        if (!grid)
            return;
        auto* preview = new QLabel(&dialog);
        preview->setFixedSize(160, 160);
        preview->setAlignment(Qt::AlignCenter);
        preview->setFrameShape(QFrame::StyledPanel);
        auto* size = new QLabel(&dialog);
        size->setAlignment(Qt::AlignCenter);
        const int column = grid->columnCount();
        grid->addWidget(preview, 0, column, 2, 1, Qt::AlignTop);
        grid->addWidget(size, 2, column);
        QObject::connect(&dialog, &QFileDialog::currentChanged, preview,
                         [preview, size](const QString& path) { showPicturePreview(preview, size, path); });
    });
}

std::optional<QFont> DialogService::chooseFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
}

std::optional<QColor> DialogService::chooseColor(QWidget* parent, const QColor& initial)
{
    const QColor color = QColorDialog::getColor(initial, parent);
    if (!color.isValid())
        return std::nullopt;
    return color;
}

std::optional<DialogService::FontChoice> DialogService::chooseFontAndColor(QWidget* parent, const QFont& initial,
                                                                          const QColor& color)
{
    QFontDialog dialog(initial, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    std::optional<QColor> chosenColor;
    auto* colorButton = new QPushButton(QStringLiteral("Color..."), &dialog);
    const auto showColor = [colorButton](const QColor& c) {
        QPixmap swatch(24, 12);
        swatch.fill(c);
        colorButton->setIcon(QIcon(swatch));
    };
    showColor(color);
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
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

DialogService& dialogs() { return *current(); }

void setDialogs(std::unique_ptr<DialogService> service)
{
    current() = service ? std::move(service) : std::make_unique<DialogService>();
}

std::optional<QFont> ScriptedDialogs::chooseFont(QWidget*, const QFont&)
{
    if (fontAnswers.empty())
        return std::nullopt;
    auto answer = fontAnswers.front();
    fontAnswers.pop_front();
    return answer;
}

std::optional<QColor> ScriptedDialogs::chooseColor(QWidget*, const QColor&)
{
    if (colorAnswers.empty())
        return std::nullopt;
    auto answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

std::optional<DialogService::FontChoice> ScriptedDialogs::chooseFontAndColor(QWidget* parent, const QFont& initial,
                                                                            const QColor&)
{
    const auto font = chooseFont(parent, initial);
    if (!font)
        return std::nullopt;
    FontChoice choice{*font, std::nullopt};
    if (!fontColorAnswers.empty()) {
        choice.color = fontColorAnswers.front();
        fontColorAnswers.pop_front();
    }
    return choice;
}

ScriptedDialogs::Answer ScriptedDialogs::next(const FileDialogRequest& request)
{
    requests.push_back(request);
    if (fileAnswers.empty())
        return std::nullopt;
    Answer answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

} // namespace plat
