#pragma once
// A dialog service for tests: answers queued by the test, every message shown kept in order.
#include "platform/system/Dialogs.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace plat {

// Answers queued by a test, and every message shown, in order.
class ScriptedDialogs : public DialogService {
public:
    using Answer = std::optional<QString>;
    std::deque<Answer> fileAnswers;             // open and save, in order
    std::deque<std::optional<QStringList>> pictureAnswers; // picture-open
    std::deque<std::optional<QFont>> fontAnswers;
    std::deque<std::optional<QColor>> colorAnswers;
    std::deque<std::optional<QColor>> fontColorAnswers; // colour with each font answer
    QStringList messages;                        // information boxes
    QStringList errors;                          // the top-level handler's boxes
    std::deque<FileDialogRequest> requests;      // what each file dialog was asked

    std::optional<QString> openFile(QWidget*, const FileDialogRequest& r) override { return next(r); }
    std::optional<QString> saveFile(QWidget*, const FileDialogRequest& r) override { return next(r); }
    std::optional<QStringList> openPictures(QWidget*, const FileDialogRequest& r) override;
    std::optional<QFont> chooseFont(QWidget*, const QFont&) override;
    std::optional<QColor> chooseColor(QWidget*, const QColor&) override;
    // A font answer with the next colour answer of fontColorAnswers (none: unchanged).
    std::optional<FontChoice> chooseFontAndColor(QWidget*, const QFont&, const QColor&) override;
    void showMessage(QWidget*, const QString& text) override { messages << text; }
    void showError(QWidget*, const QString& text) override { errors << text; }

private:
    Answer next(const FileDialogRequest& request);
};

} // namespace plat
