#include "platform/system/WaveRecorder.h"

#include "platform/system/Error.h"
#include "platform/system/Files.h"
#include "platform/system/WaveFile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QElapsedTimer>
#include <QMediaDevices>

#include <pulse/pulseaudio.h>

namespace plat {

namespace {

// One frame is one byte, so the recorder can treat byte counts as frame counts.
constexpr WaveFormat RecordingFormat{8000, 1, 8};
// A WAV file's sizes are 32-bit: a recording stops growing below that.
constexpr qsizetype MaxRecordingBytes = qsizetype(0xFFFFFFFFu) - 64;

// The name of the sound server's default input, as it says at this moment; empty when no
// server answers within a second.
QByteArray defaultSourceName()
{
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return {};
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "lumerama");
    QByteArray name;
    bool done = false;
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        QElapsedTimer clock;
        clock.start();
        pa_operation* query = nullptr;
        struct Reply {
            QByteArray* name;
            bool* done;
        } reply{&name, &done};
        while (!done && clock.elapsed() < 1000) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (state == PA_CONTEXT_READY && !query) {
                query = pa_context_get_server_info(
                    context,
                    [](pa_context*, const pa_server_info* info, void* data) {
                        auto* r = static_cast<Reply*>(data);
                        if (info && info->default_source_name)
                            *r->name = info->default_source_name;
                        *r->done = true;
                    },
                    &reply);
                if (!query)
                    break;
            }
            // One pass of the loop, waiting at most 50 ms for the server.
            if (pa_mainloop_prepare(loop, 50000) < 0 || pa_mainloop_poll(loop) < 0 || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        if (query) {
            if (pa_operation_get_state(query) == PA_OPERATION_RUNNING)
                pa_operation_cancel(query);
            pa_operation_unref(query);
        }
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return name;
}

// The input to record from: the server's default where the device list has it (the list
// itself marks none of its inputs as the default), else the first the list offers.
QAudioDevice defaultInput()
{
    const QByteArray wanted = defaultSourceName();
    if (!wanted.isEmpty())
        for (const QAudioDevice& device : QMediaDevices::audioInputs())
            if (device.id() == wanted)
                return device;
    return QMediaDevices::defaultAudioInput();
}

class QtWaveRecorder : public WaveRecorder {
public:
    ~QtWaveRecorder() override { close(); }

    void start() override
    {
        close();
        const QAudioDevice device = defaultInput();
        if (device.isNull())
            return;
        QAudioFormat format;
        format.setSampleRate(RecordingFormat.sampleRate);
        format.setChannelCount(RecordingFormat.channels);
        format.setSampleFormat(QAudioFormat::UInt8);
        m_source = std::make_unique<QAudioSource>(device, format);
        m_input = m_source->start();
        if (!m_input || m_source->error() != QAudio::NoError) {
            m_source.reset();
            m_input = nullptr;
            return;
        }
        m_recorded = true;
        m_clock.start();
        QObject::connect(m_input, &QIODevice::readyRead, m_input, [this] { take(); });
    }

    void stop() override
    {
        if (!m_source)
            return;
        // Fetches what arrived since the last signal, while the input device still exists.
        take();
        // A source may hand over what it held from before the start (a server's null
        // source does at its first use): only the time recorded is kept, the latest part.
        const qsizetype recorded = qsizetype(m_clock.elapsed()) * RecordingFormat.sampleRate / 1000;
        // Cuts from the front. After 1500 ms, 12000 bytes belong to the recording, so of 12500 the
        // first 500 go.
        if (m_samples.size() > recorded)
            m_samples.remove(0, m_samples.size() - recorded);
        m_source->stop();
        m_source.reset();
        m_input = nullptr;
    }

    bool save(const QString& path) override
    {
        if (!m_recorded)
            return true;
        try {
            writeFileReplacing(path, waveFile(RecordingFormat, m_samples));
        } catch (const std::exception&) {
            // The old file, if any, stays as it was.
            return false;
        }
        return true;
    }

    void close() override
    {
        // Must come before the clear, because stop() appends the last bytes through take().
        stop();
        m_samples.clear();
        m_recorded = false;
    }

    bool isRecording() const override { return m_source != nullptr; }

private:
    void take()
    {
        if (!m_input)
            return;
        const QByteArray more = m_input->readAll();
        // At the limit the count becomes 0: input is still read, but dropped. The 64 bytes held
        // back leave room for the header and padding in the 32-bit sizes.
        m_samples.append(more.constData(), std::min(more.size(), MaxRecordingBytes - m_samples.size()));
    }

    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_input = nullptr; // owned by m_source
    QByteArray m_samples;
    QElapsedTimer m_clock;
    bool m_recorded = false;
};

std::unique_ptr<WaveRecorder>& current()
{
    static std::unique_ptr<WaveRecorder> recorder = std::make_unique<QtWaveRecorder>();
    return recorder;
}

} // namespace

void WaveRecorder::start() {}
void WaveRecorder::stop() {}
bool WaveRecorder::save(const QString&) { return true; }
void WaveRecorder::close() {}
bool WaveRecorder::isRecording() const { return false; }

WaveRecorder& waveRecorder() { return *current(); }

void setWaveRecorder(std::unique_ptr<WaveRecorder> recorder)
{
    // Destroying the former recorder closes it, which discards its unsaved samples if it is the Qt
    // one.
    current() = recorder ? std::move(recorder) : std::make_unique<QtWaveRecorder>();
}

} // namespace plat
