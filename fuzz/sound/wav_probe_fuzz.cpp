// Probes arbitrary bytes as a WAV file; an accepted file is read through a looping and a one-shot cursor.

#include "engine/sound/wav_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<cStream> source = std::make_unique<cMemoryStream>(std::vector<std::uint8_t>(data, data + size));
    std::unique_ptr<cSoundStream> stream = ProbeWav(source);
    if (!stream) {
        return 0;
    }
    const sWaveFormat& format = *stream->GetFormat();
    if (format.blockAlign == 0 || format.samplesPerSecond == 0 || stream->GetSize() > size) {
        std::abort();
    }
    std::vector<std::uint8_t> out(4096);
    sSoundCursor loop;
    loop.loop = true;
    stream->Rewind(loop);
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t got = stream->Read(loop, out.data(), static_cast<std::uint32_t>(out.size()));
        // A loop over data gives every byte asked for; a loop over none ends.
        if (got != out.size() && !(stream->GetSize() == 0 && loop.endReached)) {
            std::abort();
        }
    }
    sSoundCursor once;
    stream->Rewind(once);
    std::uint64_t total = 0;
    while (!once.endReached) {
        total += stream->Read(once, out.data(), static_cast<std::uint32_t>(out.size()));
        if (total > stream->GetSize()) {
            std::abort();
        }
    }
    if (total != stream->GetSize()) {
        std::abort();
    }
    return 0;
}
