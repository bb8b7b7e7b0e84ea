#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

class QWidget;

namespace plat {

// What a file dialog is asked: its filter ("Name|*.ext|..."), default extension,
// starting folder and file name.
struct FileDialogRequest {
    QString title;
    QString filter;
    QString defaultExt;
    QString initialDir;
    QString fileName;
    bool multiSelect = false; // the picture-open dialog: several files may be chosen
};

// The program's dialogs and message boxes, behind one replaceable service.
class DialogService {
public:
    virtual ~DialogService() = default;
    // Each returns the chosen file name, or nothing when cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const FileDialogRequest& request);
    virtual std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request);
    // The picture-open dialog: a preview pane, several files may be chosen when the
    // request allows it; the chosen names in the dialog's order.
    virtual std::optional<QStringList> openPictures(QWidget* parent, const FileDialogRequest& request);
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial);
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial);
    // The font dialog that offers a colour as well: the chosen font, and the chosen colour
    // or nothing when the colour was left as it was.
    struct FontChoice {
        QFont font;
        std::optional<QColor> color;
    };
    virtual std::optional<FontChoice> chooseFontAndColor(QWidget* parent, const QFont& initial,
                                                         const QColor& color);
    // An information box with a single OK button.
    virtual void showMessage(QWidget* parent, const QString& text);
    // The top-level handler's box for an exception's message.
    virtual void showError(QWidget* parent, const QString& text);
};

DialogService& dialogs();
// Installs another service (tests answer the dialogs this way); nullptr restores the real one.
void setDialogs(std::unique_ptr<DialogService> service);

} // namespace plat
