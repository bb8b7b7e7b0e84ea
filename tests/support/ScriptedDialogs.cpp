// The scripted dialog service's answers.
#include "support/ScriptedDialogs.h"

namespace plat {

namespace {

// The next queued answer; an empty queue answers as a cancelled dialog.
template <class T>
std::optional<T> takeAnswer(std::deque<std::optional<T>>& queue)
{
    std::optional<T> answer;
    if (!queue.empty()) {
        // A queued nullopt is used up like a real answer, so a test can script a cancel between
        // two choices.
        answer.swap(queue.front());
        queue.pop_front();
    }
    return answer;
}

} // namespace

std::optional<QFont> ScriptedDialogs::chooseFont(QWidget*, const QFont&) { return takeAnswer(fontAnswers); }

std::optional<QColor> ScriptedDialogs::chooseColor(QWidget*, const QColor&) { return takeAnswer(colorAnswers); }

std::optional<DialogService::FontChoice> ScriptedDialogs::chooseFontAndColor(QWidget* parent, const QFont& initial,
                                                                            const QColor&)
{
    const auto font = chooseFont(parent, initial);
    // A cancelled font leaves fontColorAnswers untouched, so the next colour stays paired with the
    // next font really chosen.
    if (!font)
        return std::nullopt;
    FontChoice choice{*font, std::nullopt};
    if (!fontColorAnswers.empty()) {
        // The front may itself be nullopt: the colour then counts as unchanged, but the entry is
        // still used up.
        choice.color = fontColorAnswers.front();
        fontColorAnswers.pop_front();
    }
    return choice;
}

std::optional<QStringList> ScriptedDialogs::openPictures(QWidget*, const FileDialogRequest& request)
{
    // The request is recorded before the answer is taken, so cancelled dialogs appear in requests
    // too.
    requests.push_back(request);
    return takeAnswer(pictureAnswers);
}

ScriptedDialogs::Answer ScriptedDialogs::next(const FileDialogRequest& request)
{
    // Open and save dialogs share both queues, so a test must queue answers in the order the
    // dialogs appear.
    requests.push_back(request);
    return takeAnswer(fileAnswers);
}

} // namespace plat
