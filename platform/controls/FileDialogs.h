#pragma once
#include <QObject>
#include <QString>
#include <optional>

class QWidget;

namespace plat {

struct FileDialogRequest;

// File dialogs as components: filter ("Name|*.ext|..."), default extension, file name.
// Execute asks the dialog service and keeps the chosen name in FileName.
class TOpenDialog : public QObject {
    Q_OBJECT
public:
    TOpenDialog(QObject* parent, const QString& name);
    QString Filter;
    QString DefaultExt;
    QString FileName;
    QString InitialDir;
    QString Title;
    bool Execute(QWidget* owner);

protected:
    FileDialogRequest request() const;
    // Keeps the chosen name; false when the dialog was cancelled.
    bool take(const std::optional<QString>& chosen);
};

class TSaveDialog : public TOpenDialog {
    Q_OBJECT
public:
    TSaveDialog(QObject* parent, const QString& name);
    bool Execute(QWidget* owner);
};

// The open dialog with a preview pane of the highlighted picture.
class TOpenPictureDialog : public TOpenDialog {
    Q_OBJECT
public:
    TOpenPictureDialog(QObject* parent, const QString& name);
    bool Execute(QWidget* owner);
};

} // namespace plat
