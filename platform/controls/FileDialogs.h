#pragma once
#include <QObject>
#include <QString>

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

class TSaveDialog : public TOpenDialog {
    Q_OBJECT
public:
    TSaveDialog(QObject* parent, const QString& name);
    bool Execute(QWidget* owner);
};

} // namespace plat
