#pragma once
#include <QRect>
#include <QString>
#include <memory>

class QPainter;
class QPrinter;
class QTemporaryFile;

namespace plat {

class Graphic;

// The system's default printer (through CUPS), printed on without a dialog: one job at a
// time, drawn in the printer's own dots from the top-left corner of the printable area.
class TPrinter {
public:
    TPrinter();
    ~TPrinter();

    // Begins a job on the default printer; raises "There is no default printer currently
    // selected" when there is none, and an error when the printer does not take the job.
    void BeginDoc(const QString& title);
    // Ends the job and hands it to the printer; nothing happens when none is begun. A
    // printer that refuses the job raises a message naming it: the page was not printed.
    void EndDoc();
    bool Printing() const { return m_painter != nullptr; }

    // The printer's dots per inch (GetDeviceCaps with LOGPIXELSX and LOGPIXELSY): the
    // resolution the printer states as its default.
    int LogPixelsX() const { return m_dpiX; }
    int LogPixelsY() const { return m_dpiY; }

    // Draws the whole picture stretched into rect (printer dots); an empty rect draws nothing.
    void StretchDraw(const QRect& rect, const Graphic& graphic);

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<QTemporaryFile> m_file;
    QString m_printerName;
    QString m_title;
    int m_dpiX = 0;
    int m_dpiY = 0;
};

TPrinter& Printer();

} // namespace plat
