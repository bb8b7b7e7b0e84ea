#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace plat {

// The platform's exception: carries the text the user sees in the message box.
class Error : public std::exception {
public:
    explicit Error(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The platform's message texts.
namespace msg {
inline const char* const FileNotFound = "File not found";
inline const char* const UnknownExtension = "Unknown picture file extension (.%s)";
inline const char* const InvalidBitmap = "Bitmap image is not valid";
inline const char* const ScanLineRange = "Scan line index out of range";
inline const char* const InvalidInteger = "'%s' is not a valid integer value";
inline const char* const UnableToWrite = "Unable to write to %s";
inline const char* const NoDefaultPrinter = "There is no default printer currently selected";
}

// Replaces the first "%s" of a message text with the argument.
QString formatMessage(const char* text, const QString& arg);

// The message with the file it is about: "message: path", unless it names the path already.
QString namingFile(const QString& message, const QString& path);

// Runs steps that may each fail on its own, every one of them; raise() then reports the
// errors together, one message per line, in the order they came.
class ErrorList {
public:
    void collect(const std::function<void()>& step);
    bool empty() const { return m_messages.isEmpty(); }
    void raise() const; // does nothing when no step failed

private:
    QStringList m_messages;
};

} // namespace plat
