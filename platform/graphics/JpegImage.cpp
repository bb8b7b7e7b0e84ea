#include "platform/graphics/JpegImage.h"
#include "platform/system/Error.h"
#include "platform/system/Files.h"

#include <QPainter>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <system_error>

namespace plat {

namespace {

// Largest picture decoded (about 800 MB of 24-bit rows).
constexpr int64_t MaxPixels = int64_t(1) << 28;
// A file needing more scans than this is damaged or hostile; decoding it could take ages.
constexpr int MaxScans = 1000;
// Negative, to stay apart from the library's own message codes, which start at 0.
constexpr int TooManyScans = -1;
// The library's own working memory (whole-image buffers of progressive files) stops here;
// a progressive photo of 100 megapixels needs about 600 MB.
constexpr long MaxLibraryMemory = 640L << 20;
// Pixels one byte of compressed data can plausibly fill, and the size below which no
// file is too small for its picture.
constexpr int64_t PixelsPerByte = 1024;
constexpr int64_t PixelsAlwaysPlausible = int64_t(1) << 24;

// The library reports a fatal error through error_exit, which must not return: it jumps
// back to the setjmp of the call that started the work. Warnings are ignored, so a
// truncated file decodes with its missing part gray.
struct ErrorManager {
    // Must stay the first member: the callbacks receive a pointer to it and cast that to the whole
    // ErrorManager.
    jpeg_error_mgr pub;
    jpeg_progress_mgr progress;
    jmp_buf jump;
    int code = 0;
};

// The code is saved before the jump because raise needs it after the library's state has been
// destroyed.
void errorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    err->code = cinfo->err->msg_code;
    std::longjmp(err->jump, 1);
}

void ignoreMessage(j_common_ptr, int) {}
void ignoreOutput(j_common_ptr) {}

// The library calls this now and then while it works. The count is of scans read so far, so the
// 1001st scan ends the decoding through the same jump as a library error.
void limitScans(j_common_ptr cinfo)
{
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (cinfo->is_decompressor && d->input_scan_number > MaxScans) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        err->code = TooManyScans;
        std::longjmp(err->jump, 1);
    }
}

jpeg_error_mgr* setUp(ErrorManager& err)
{
    // Fills in the library's defaults, so it has to come before the handlers below are replaced.
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = ignoreMessage;
    err.pub.output_message = ignoreOutput;
    err.progress = {};
    err.progress.progress_monitor = limitScans;
    return &err.pub;
}

// Called after the jump has returned and the library object is gone, so the exception does not
// pass through C code.
[[noreturn]] void raise(const ErrorManager& err)
{
    if (err.code == TooManyScans)
        throw Error(QStringLiteral("JPEG data has too many scans"));
    throw Error(QStringLiteral("JPEG error #%1").arg(err.code));
}

[[noreturn]] void tooLarge(int64_t width, int64_t height)
{
    throw Error(QStringLiteral("JPEG image is too large (%1 x %2)").arg(width).arg(height));
}

// Refuses sizes the library would not decode and sizes the data cannot hold.
void checkSize(int64_t width, int64_t height, qsizetype dataSize)
{
    if (width * height > MaxPixels)
        tooLarge(width, height);
    // 6000 x 6000 is 36 million pixels and so needs at least 35157 bytes of data; up to 2^24
    // pixels the data size is not looked at.
    if (width * height > PixelsAlwaysPlausible && width * height > int64_t(dataSize) * PixelsPerByte)
        throw Error(QStringLiteral("JPEG image is not valid: %1 x %2 pixels cannot come from %3 bytes")
                        .arg(width).arg(height).arg(dataSize));
}

// Reads the header and, when out is given, the pixels scaled by 1/scaleDenom into out.
// Only plain data lives in this frame, so the jump back from error_exit skips nothing.
bool runDecompress(const QByteArray& data, int scaleDenom, Bitmap* out, int64_t& width,
                   int64_t& height, ErrorManager& err)
{
    jpeg_decompress_struct cinfo;
    cinfo.err = setUp(err);
    // Returns 0 when called directly and nonzero when a callback jumps back here. It has to be set
    // before the first library call that can report an error.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    // The memory manager exists only after jpeg_create_decompress, which also clears the
    // structure; set earlier, this limit and the progress hook would be lost.
    cinfo.mem->max_memory_to_use = MaxLibraryMemory;
    cinfo.progress = &err.progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    width = cinfo.image_width;
    height = cinfo.image_height;
    // An implausible size also returns true, with out left as it was. The caller's checkSize
    // applies the same limits and throws, so the two tests must be changed together.
    if (!out || width * height > MaxPixels
        || (width * height > PixelsAlwaysPlausible && width * height > int64_t(data.size()) * PixelsPerByte)) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }

    // The library turns YCCK into CMYK but neither of them into RGB, so the loop below does that
    // last step. For other pictures it delivers blue, green, red directly, as Bitmap stores them.
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    cinfo.scale_num = 1;
    cinfo.scale_denom = unsigned(scaleDenom);
    jpeg_start_decompress(&cinfo);
    try {
        // The output size is known only after jpeg_start_decompress. Scaled sizes round up: 1001
        // pixels at 1/8 give 126.
        out->setSizeForOverwrite(int(cinfo.output_width), int(cinfo.output_height));
    } catch (const std::bad_alloc&) {
        // No destructor frees the library's memory, so it is released before the throw.
        jpeg_destroy_decompress(&cinfo);
        throw Error(QStringLiteral("Not enough memory to decode a JPEG image of %1 x %2").arg(width).arg(height));
    }
    // One row of four bytes per pixel, taken from the library's image pool and freed with it.
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                           JPOOL_IMAGE, cinfo.output_width * 4, 1)
                              : nullptr;
    // jpeg_read_scanlines advances output_scanline, which is what ends the loop.
    while (cinfo.output_scanline < cinfo.output_height) {
        uint8_t* row = out->scanLine(int(cinfo.output_scanline));
        if (!cmyk) {
            JSAMPROW rows[1] = {row};
            jpeg_read_scanlines(&cinfo, rows, 1);
            continue;
        }
        // Adobe writes CMYK inverted: each stored value is 255 minus the ink.
        jpeg_read_scanlines(&cinfo, cmykRow, 1);
        const uint8_t* s = cmykRow[0];
        for (unsigned x = 0; x < cinfo.output_width; ++x, s += 4) {
            // Both values are already inverted, so their product over 255 is the light left,
            // rounded: 200 and 128 give (25600 + 127) / 255 = 100. Yellow yields blue, magenta
            // green and cyan red.
            row[3 * x] = uint8_t((s[2] * s[3] + 127) / 255);
            row[3 * x + 1] = uint8_t((s[1] * s[3] + 127) / 255);
            row[3 * x + 2] = uint8_t((s[0] * s[3] + 127) / 255);
        }
    }
    // The rows are all there; whatever follows them in the file does not matter.
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// Collects the compressed output in a QByteArray.
struct Destination {
    // First member, for the same cast from the library's pointer as in ErrorManager.
    jpeg_destination_mgr pub;
    QByteArray* out;
    JOCTET buffer[65536];
};

void initDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = sizeof dest->buffer;
}

boolean emptyOutput(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    // The library calls this when the buffer is full and expects all of it to be taken, whatever
    // the two counters say at that moment.
    dest->out->append(reinterpret_cast<const char*>(dest->buffer), qsizetype(sizeof dest->buffer));
    initDestination(cinfo);
    return TRUE;
}

// Appends only the part in use: with 60000 bytes still free, the last 5536 bytes.
// jpeg_finish_compress makes this call, so the output is incomplete before it.
void termDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<Destination*>(cinfo->dest);
    dest->out->append(reinterpret_cast<const char*>(dest->buffer),
                      qsizetype(sizeof dest->buffer - dest->pub.free_in_buffer));
}

// Expects a 24-bit bitmap, which encode ensures, and a dest whose out is already set.
bool runCompress(const Bitmap& bitmap, Destination& dest, ErrorManager& err)
{
    jpeg_compress_struct cinfo;
    cinfo.err = setUp(err);
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    dest.pub.init_destination = initDestination;
    dest.pub.empty_output_buffer = emptyOutput;
    dest.pub.term_destination = termDestination;
    cinfo.dest = &dest.pub;

    cinfo.image_width = JDIMENSION(bitmap.width());
    cinfo.image_height = JDIMENSION(bitmap.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    // Derives its settings from the input colour space, so that is set before it, and the choices
    // below come after it or they would be overwritten.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    cinfo.optimize_coding = FALSE;
    cinfo.write_JFIF_header = TRUE;
    // Full resolution for brightness, while one sample of each colour component covers 2 x 2
    // pixels.
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    for (int c = 1; c < 3; ++c) {
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The library's row type is not const, but compressing only reads the rows.
        JSAMPROW rows[1] = {const_cast<uint8_t*>(bitmap.bits()) + size_t(cinfo.next_scanline) * size_t(bitmap.bytesPerLine())};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

JpegImage::JpegImage(const QByteArray& data) { setData(data); }

std::unique_ptr<Graphic> JpegImage::clone() const { return std::make_unique<JpegImage>(*this); }

// The members change only after the header and size have passed, so a failure keeps the old
// picture. Damage in the pixel data does not show here but at the first decoding. Old decodings
// are dropped because they belong to the old bytes.
void JpegImage::setData(const QByteArray& data)
{
    ErrorManager err;
    int64_t width = 0, height = 0;
    if (!runDecompress(data, 1, nullptr, width, height, err))
        raise(err);
    checkSize(width, height, data.size());
    m_data = data;
    m_width = int(width);
    m_height = int(height);
    m_decoded = {};
}

Bitmap JpegImage::decode(const QByteArray& data, int scaleDenom)
{
    // A scale other than these four falls back to full size.
    if (scaleDenom != 1 && scaleDenom != 2 && scaleDenom != 4 && scaleDenom != 8)
        scaleDenom = 1;
    Bitmap out;
    ErrorManager err;
    int64_t width = 0, height = 0;
    if (!runDecompress(data, scaleDenom, &out, width, height, err))
        raise(err);
    checkSize(width, height, data.size());
    return out;
}

namespace {

// The slot of m_decoded for a scale: 1, 2, 4 and 8 map to 0, 1, 2 and 3.
int scaleIndex(int scaleDenom) { return scaleDenom == 8 ? 3 : scaleDenom == 4 ? 2 : scaleDenom == 2 ? 1 : 0; }

// A decoding that is done.
std::shared_future<std::shared_ptr<const Bitmap>> decoded(Bitmap bitmap)
{
    std::promise<std::shared_ptr<const Bitmap>> made;
    made.set_value(std::make_shared<const Bitmap>(std::move(bitmap)));
    return made.get_future().share();
}

} // namespace

const Bitmap& JpegImage::bitmap() const
{
    if (!m_decoded[0].valid()) {
        if (m_data.isEmpty()) {
            static const Bitmap none;
            return none;
        }
        m_decoded[0] = decoded(decode(m_data));
    }
    return *m_decoded[0].get();
}

void JpegImage::shareDecodings(const JpegImage& other)
{
    if (this == &other || m_data != other.m_data)
        return;
    for (size_t i = 0; i < m_decoded.size(); ++i)
        if (!m_decoded[i].valid())
            m_decoded[i] = other.m_decoded[i];
}

Bitmap JpegImage::toBitmap24() const { return bitmap(); }

int JpegImage::scaleFor(const QSize& dest) const
{
    for (int d : {8, 4, 2}) {
        if (int64_t(dest.width()) * d <= m_width && int64_t(dest.height()) * d <= m_height)
            return d;
    }
    return 1;
}

void JpegImage::draw(QPainter& painter, const QRect& dest) const
{
    if (empty() || dest.isEmpty())
        return;
    try {
        const int denom = scaleFor(dest.size());
        Decoding& scaled = m_decoded[size_t(scaleIndex(denom))];
        if (!scaled.valid())
            scaled = decoded(decode(m_data, denom));
        scaled.get()->draw(painter, dest);
    } catch (const Error&) {
        // Painting cannot report; a picture whose data is damaged past its header draws nothing.
    }
}

void JpegImage::prepare(const QSize& dest) const
{
    if (empty() || dest.isEmpty())
        return;
    const int denom = scaleFor(dest);
    Decoding& scaled = m_decoded[size_t(scaleIndex(denom))];
    if (scaled.valid())
        return;
    // The data are shared with the thread, never changed: a new picture gets new data.
    // Without a thread to spare, the draw decodes as it would have.
    try {
        scaled = std::async(std::launch::async, [data = m_data, denom] {
                     return std::make_shared<const Bitmap>(decode(data, denom));
                 }).share();
    } catch (const std::system_error&) {
    }
}

void JpegImage::loadFromFile(const QString& path) { setData(readFile(path)); }

// Writes the stored bytes as they are, so saving loses no quality.
void JpegImage::saveToFile(const QString& path) const { writeFileReplacing(path, m_data); }

QByteArray JpegImage::encode(const Bitmap& bitmap24)
{
    // Recurses once at most, since toBitmap24 returns a 24-bit bitmap.
    if (bitmap24.pixelFormat() != PixelFormat::pf24bit)
        return encode(bitmap24.toBitmap24());
    QByteArray out;
    // On the heap because of its 64 KB buffer.
    auto dest = std::make_unique<Destination>();
    dest->out = &out;
    ErrorManager err;
    if (!runCompress(bitmap24, *dest, err))
        raise(err);
    return out;
}

std::unique_ptr<Graphic> Icon::clone() const { return std::make_unique<Icon>(*this); }

void Icon::draw(QPainter& painter, const QRect& dest) const
{
    if (!m_image.isNull())
        painter.drawImage(dest, m_image);
}

void Icon::loadFromFile(const QString& path)
{
    const QByteArray data = readFile(path);
    QImage image;
    // Decoded into a local image first, so a bad file leaves the current icon in place. The
    // original bytes are kept for saveToFile.
    if (!image.loadFromData(data, "ICO") || image.isNull())
        throw Error(QStringLiteral("Icon image is not valid"));
    m_data = data;
    m_image = image;
}

void Icon::saveToFile(const QString& path) const { writeFileReplacing(path, m_data); }

Bitmap Icon::toBitmap24() const { return Bitmap::fromImage(m_image); }

} // namespace plat
