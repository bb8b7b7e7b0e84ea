// The effects dialog as a user feels it: (a) one notification of a bar on a 12-megapixel
// picture, from the bar's handler to the recomputed preview, against a plain copy of the
// picture; (b) OK on all pictures of a collection of 20 JPEGs of 4000 x 3000 with
// brightness 20, against decoding and encoding the same files with libjpeg alone.
#include "Photograph.h"
#include "effects/EffectsDialog.h"
#include "effects/PictureControl.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Menus.h"
#include "platform/controls/TrackBar.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/JpegImage.h"
#include "platform/system/Dialogs.h"
#include "platform/system/Files.h"
#include "platform/system/SoundPlayer.h"
#include "settings/SettingsDialog.h"
#include "viewer/Program.h"
#include "viewer/MainWindow.h"
#include "support/ScriptedDialogs.h"
#include "support/RecordingSoundPlayer.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <vector>

using plat::Bitmap;

namespace {

constexpr int Width = 4000;
constexpr int Height = 3000;
constexpr int Pictures = 20;


// The program started as for a user, the dialog shown (not modally, so the benchmark
// keeps the control), a collection of 20 JPEG files opened.
struct Program {
    QTemporaryDir dir;
    std::vector<QByteArray> files; // the pictures as first written
    QString glr = dir.path() + "/bench.glr";

    QString picture(int i) const { return dir.path() + QStringLiteral("/p%1.jpg").arg(i); }

    Program()
    {
        QByteArray text;
        for (int i = 1; i <= Pictures; ++i) {
            files.push_back(plat::JpegImage::encode(photograph(Width, Height, uint32_t(i))));
            plat::writeFileReplacing(picture(i), files.back());
            text += plat::encodeName(picture(i)) + "^c^\r\n";
        }
        plat::writeFileReplacing(glr, text);

        Project1::resetUnits();
        setSettingsFileName(dir.path() + "/lumerama.ini");
        auto dialogs = std::make_unique<plat::ScriptedDialogs>();
        dialogs->fileAnswers.push_back(glr);
        plat::setDialogs(std::move(dialogs));
        plat::setSoundPlayer(std::make_unique<plat::RecordingSoundPlayer>());
        Project1::startUp({});
        frmMain->show();
        frmMain->mnuOpen->action()->trigger();
        frmEffects->show();
        QCoreApplication::processEvents();
    }
    void restoreFiles()
    {
        for (int i = 1; i <= Pictures; ++i)
            plat::writeFileReplacing(picture(i), files[size_t(i - 1)]);
    }
};

Program& program()
{
    static Program p;
    return p;
}

const Bitmap& twelveMegapixels()
{
    static const Bitmap b = photograph(Width, Height, 99);
    return b;
}

void BM_CopyPicture(benchmark::State& state)
{
    const Bitmap& in = twelveMegapixels();
    Bitmap out(Width, Height, plat::PixelFormat::pf24bit);
    for (auto _ : state) {
        std::memcpy(out.bits(), in.bits(), size_t(in.bytesPerLine()) * Height);
        benchmark::DoNotOptimize(out.bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// One notification of a bar: its handler runs with the bar where it is, as at the end of
// a drag, and the preview is recomputed and repainted.
void barNotification(benchmark::State& state, const std::function<plat::TTrackBar*()>& setUp)
{
    program();
    TfrmEffects* f = frmEffects;
    plat::Picture picture;
    picture.assign(&twelveMegapixels());
    f->ImgPreview->SetPictureOriginal(picture);
    plat::TTrackBar* bar = setUp();
    for (auto _ : state) {
        bar->OnChange();
        benchmark::DoNotOptimize(f->ImgPreview->PictureDisplayed().bitmap().bits());
    }
    f->btnCloseClick();
    f->show();
}

void BM_Notify_Brightness(benchmark::State& state)
{
    barNotification(state, [] {
        frmEffects->BrightBar->setPosition(20);
        return frmEffects->BrightBar;
    });
}
BENCHMARK(BM_Notify_Brightness)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Notify_ContrastSaturation(benchmark::State& state)
{
    barNotification(state, [] {
        frmEffects->ContrastBar->setPosition(30);
        frmEffects->SaturationBar->setPosition(40);
        return frmEffects->SaturationBar;
    });
}
BENCHMARK(BM_Notify_ContrastSaturation)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Notify_GaussianBlur10(benchmark::State& state)
{
    barNotification(state, [] {
        frmEffects->BlurBar->setPosition(10);
        return frmEffects->BlurBar;
    });
}
BENCHMARK(BM_Notify_GaussianBlur10)->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg alone: the file's pixels in blue, green, red order.
std::vector<uint8_t> decodeAlone(const QByteArray& data, int& width, int& height)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    width = int(cinfo.output_width);
    height = int(cinfo.output_height);
    std::vector<uint8_t> pixels(size_t(width) * 3 * size_t(height));
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = pixels.data() + size_t(cinfo.output_scanline) * size_t(width) * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return pixels;
}

// libjpeg alone, with the picture rewrite's settings: baseline JFIF, quality 90, 4:2:0,
// float DCT.
size_t encodeAlone(const std::vector<uint8_t>& pixels, int width, int height)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    cinfo.dct_method = JDCT_FLOAT;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(pixels.data()) + size_t(cinfo.next_scanline) * size_t(width) * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return size;
}

// The same 20 files read, decoded and encoded one after another.
void BM_DecodeEncodeAlone(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        for (int i = 1; i <= Pictures; ++i) {
            QFile file(p.picture(i));
            file.open(QIODevice::ReadOnly);
            int width = 0, height = 0;
            const std::vector<uint8_t> pixels = decodeAlone(file.readAll(), width, height);
            benchmark::DoNotOptimize(encodeAlone(pixels, width, height));
        }
    }
}
BENCHMARK(BM_DecodeEncodeAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

// OK with "Apply for all images in collection" and brightness 20.
void BM_OkOnAllPictures(benchmark::State& state)
{
    Program& p = program();
    for (auto _ : state) {
        state.PauseTiming();
        p.restoreFiles();
        frmEffects->show();
        frmEffects->BrightBar->setPosition(20);
        frmEffects->CheckAll->setChecked(true);
        state.ResumeTiming();
        frmEffects->butApplyClick();
    }
    p.restoreFiles();
    frmEffects->CheckAll->setChecked(false);
}
BENCHMARK(BM_OkOnAllPictures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    program(); // the files and the program are ready before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Project1::shutDown();
    return 0;
}
