#include "platform/system/Printer.h"

#include "platform/graphics/Bitmap.h"
#include "platform/system/Error.h"

#include <QDir>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>

namespace plat {

namespace {

struct Resolution {
    int x = 0;
    int y = 0;
};

// A CUPS destination by Qt's printer name ("queue" or "queue/instance").
struct Destination {
    QByteArray name;
    QByteArray instance;
    explicit Destination(const QString& printerName)
    {
        const qsizetype slash = printerName.indexOf(QLatin1Char('/'));
        name = printerName.left(slash).toUtf8();
        instance = slash < 0 ? QByteArray() : printerName.mid(slash + 1).toUtf8();
    }
    cups_dest_t* get() const
    {
        return cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    }
};

// The default resolution the CUPS queue states ("printer-resolution-default"); 0 x 0
// when it states none (a raw queue).
Resolution statedResolution(const QString& printerName)
{
    Resolution result;
    cups_dest_t* dest = Destination(printerName).get();
    if (!dest)
        return result;
    if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
        if (ipp_attribute_t* attr = cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution");
            attr && ippGetValueTag(attr) == IPP_TAG_RESOLUTION) {
            ipp_res_t units;
            int yres = 0;
            const int xres = ippGetResolution(attr, 0, &yres, &units);
            // Dots per centimetre are given in dots per inch, rounded.
            const auto perInch = [&](int v) { return units == IPP_RES_PER_CM ? (v * 254 + 50) / 100 : v; };
            if (xres > 0 && yres > 0)
                result = {perInch(xres), perInch(yres)};
        }
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return result;
}

// The page did not reach the printer; reason is what the scheduler or the system said.
Error notPrinted(const QString& printerName, const QString& reason)
{
    QString text = QStringLiteral("The page was not printed: the printer %1 did not accept the print job").arg(printerName);
    if (!reason.isEmpty())
        text += QStringLiteral(" (%1)").arg(reason);
    return Error(text);
}

// Hands the finished document to the CUPS queue with the destination's own options and
// the page size; the scheduler's answer is the job's number, 0 when it refused the job.
void submit(const QString& printerName, const QString& pdfFile, const QString& title, const QString& media)
{
    cups_dest_t* dest = Destination(printerName).get();
    if (!dest)
        throw notPrinted(printerName, QString::fromUtf8(cupsLastErrorString()));
    cups_option_t* options = nullptr;
    int count = 0;
    for (int i = 0; i < dest->num_options; ++i)
        count = cupsAddOption(dest->options[i].name, dest->options[i].value, count, &options);
    if (!media.isEmpty())
        count = cupsAddOption("media", media.toUtf8().constData(), count, &options);
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, QFile::encodeName(pdfFile).constData(),
                                   title.toUtf8().constData(), count, options);
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    cupsFreeOptions(count, options);
    cupsFreeDests(1, dest);
    if (job <= 0)
        throw notPrinted(printerName, reason);
}

} // namespace

TPrinter::TPrinter() = default;
// Defined here because the unique_ptr members need the complete Qt types to delete them. An open
// job is ended while its printer still exists.
TPrinter::~TPrinter()
{
    if (m_painter)
        m_painter->end();
}

void TPrinter::BeginDoc(const QString& title)
{
    if (m_painter)
        throw Error(QStringLiteral("Printing in progress"));
    // Without this check Qt would quietly print into a PDF file instead.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.printerName().isEmpty())
        throw Error(QString::fromUtf8(msg::NoDefaultPrinter));

    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (printer->outputFormat() != QPrinter::NativeFormat || printer->printerName() != info.printerName())
        throw Error(QString::fromUtf8(msg::NoDefaultPrinter));
    const QString printerName = info.printerName();
    Resolution res = statedResolution(printerName);
    if (res.x <= 0 || res.y <= 0)
        res = {printer->resolution(), printer->resolution()}; // Qt's high resolution

    // The page is drawn into a PDF file of the printer's page layout, which EndDoc hands
    // to the queue itself, so that the queue's answer is known.
    auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/lumerama-print-XXXXXX.pdf"));
    if (!file->open())
        throw notPrinted(printerName, file->errorString());
    file->close();
    const QPageLayout layout = printer->pageLayout();
    printer->setOutputFileName(file->fileName());
    printer->setPageLayout(layout);
    printer->setResolution(res.x);
    printer->setFullPage(false);
    printer->setDocName(title);

    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get()))
        throw notPrinted(printerName, QString());
    // The page is in the printer's dots both ways, also when they are not square.
    if (res.y != res.x)
        painter->scale(1.0, double(res.x) / res.y);
    painter->setRenderHint(QPainter::LosslessImageRendering);
    m_printer = std::move(printer);
    m_painter = std::move(painter);
    m_file = std::move(file);
    m_printerName = printerName;
    m_title = title;
    m_dpiX = res.x;
    m_dpiY = res.y;
}

void TPrinter::EndDoc()
{
    if (!m_painter)
        return;
    const bool ended = m_painter->end();
    const bool failed = !ended || m_printer->printerState() == QPrinter::Error;
    const QString media = m_printer->pageLayout().pageSize().key();
    m_painter.reset();
    m_printer.reset();
    // The temporary file goes when the job is handed over or refused.
    const std::unique_ptr<QTemporaryFile> file = std::move(m_file);
    if (failed)
        throw notPrinted(m_printerName, QStringLiteral("the page could not be drawn"));
    submit(m_printerName, file->fileName(), m_title, media);
}

void TPrinter::StretchDraw(const QRect& rect, const Graphic& graphic)
{
    if (!m_painter)
        throw Error(QStringLiteral("Printer is not currently printing"));
    if (rect.width() <= 0 || rect.height() <= 0 || graphic.empty())
        return;
    m_painter->drawImage(rect, graphic.toBitmap24().toImage());
}

TPrinter& Printer()
{
    static TPrinter printer;
    return printer;
}

} // namespace plat
