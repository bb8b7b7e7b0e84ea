/*
 * Prints pictures on the default printer, one job at a time. BeginDoc sets up a QPrinter with a
 * QPainter on it, StretchDraw paints through that painter, and EndDoc finishes the job and drops
 * both. A non-null painter marks an open job, so the calls must come in that order. The resolution
 * found in BeginDoc sets the drawing units, so callers should read the dots per inch after it.
 */
#include "platform/system/Printer.h"

#include "platform/graphics/Bitmap.h"
#include "platform/system/Error.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace plat {

namespace {

struct Resolution {
    int x = 0;
    int y = 0;
};

// The default resolution the CUPS queue states ("printer-resolution-default"); 0 x 0
// when it states none (a raw queue).
Resolution statedResolution(const QString& printerName)
{
    // A slash parts the queue from its instance: "office/draft" gives "office" and "draft".
    // Without one, left(-1) returns the whole name and CUPS gets a null instance.
    const qsizetype slash = printerName.indexOf(QLatin1Char('/'));
    const QByteArray name = printerName.left(slash).toUtf8();
    const QByteArray instance = slash < 0 ? QByteArray() : printerName.mid(slash + 1).toUtf8();
    Resolution result;
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                         instance.isEmpty() ? nullptr : instance.constData());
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
            // Both values must be positive, or the result stays 0 x 0 and the caller falls back.
            // 118 dots per centimetre become (118 * 254 + 50) / 100 = 300.
            if (xres > 0 && yres > 0)
                result = {perInch(xres), perInch(yres)};
        }
        // The attribute belongs to info, so its values are copied out before this call.
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return result;
}

Error refused() { return Error(QStringLiteral("The printer did not accept the print job")); }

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
    Resolution res = statedResolution(info.printerName());
    if (res.x <= 0 || res.y <= 0)
        res = {printer->resolution(), printer->resolution()}; // Qt's high resolution
    // QPrinter takes one resolution for both axes, and takes it before the painter begins. The
    // horizontal one is used and y is scaled below: at 600 x 300, an inch down is 300 units times
    // 2, or 600 device dots.
    printer->setResolution(res.x);
    printer->setFullPage(false);
    printer->setDocName(title);

    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer.get()))
        throw refused();
    // The page is in the printer's dots both ways, also when they are not square.
    if (res.y != res.x)
        painter->scale(1.0, double(res.x) / res.y);
    painter->setRenderHint(QPainter::LosslessImageRendering);
    // The members change only now, so a failure above leaves the object without a job and with its
    // former resolution.
    m_printer = std::move(printer);
    m_painter = std::move(painter);
    m_dpiX = res.x;
    m_dpiY = res.y;
}

void TPrinter::EndDoc()
{
    if (!m_painter)
        return;
    const bool ended = m_painter->end();
    const bool failed = !ended || m_printer->printerState() == QPrinter::Error;
    // The state was read before this. Both objects go before the throw, painter first because it
    // draws on the printer, so a failed job does not block the next BeginDoc.
    m_painter.reset();
    m_printer.reset();
    if (failed)
        throw refused();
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
