// Any bytes as a WAVE file through the sound player's header parser; no device is opened.
#include "platform/system/WaveFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::WaveData wave;
    if (plat::parseWave(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), wave)) {
        // What the parser accepts is what a sound server plays: whole frames, sane formats.
        const int frame = wave.format.frameBytes();
        if (frame <= 0 || wave.samples.isEmpty() || wave.samples.size() % frame != 0
            || wave.format.sampleRate < plat::MinWaveRate || wave.format.sampleRate > plat::MaxWaveRate
            || wave.format.channels < 1 || wave.format.channels > plat::MaxWaveChannels)
            __builtin_trap();
        (void)plat::waveFile(wave.format, wave.samples);
    }
    return 0;
}
