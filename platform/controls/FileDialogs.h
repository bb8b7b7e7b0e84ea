#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace plat {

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
};

// A name chosen without an extension gets DefaultExt.
class TSaveDialog : public TOpenDialog {
    Q_OBJECT
public:
    TSaveDialog(QObject* parent, const QString& name);
    bool Execute(QWidget* owner);
};

// The picture-open dialog: a preview pane and multiple selection. Files holds the chosen
// names in the dialog's order, FileName the first.
class TOpenPictureDialog : public TOpenDialog {
    Q_OBJECT
public:
    TOpenPictureDialog(QObject* parent, const QString& name);
    QStringList Files;
    bool Execute(QWidget* owner);
};

} // namespace plat
