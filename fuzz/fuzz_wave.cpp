// Any bytes as a WAVE file through the sound player's header parser; no device is opened.
// The parser is private to the player's source, which is compiled in here.
#include "platform/system/SoundPlayer.cpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::WaveData wave;
    (void)plat::parseWave(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), wave);
    return 0;
}
