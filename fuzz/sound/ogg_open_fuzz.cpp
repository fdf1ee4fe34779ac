// Opens arbitrary bytes as Ogg Vorbis through our stream callbacks; an accepted file is decoded through a
// looping cursor for a bounded number of bytes.

#include "engine/sound/ogg_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::unique_ptr<cStream> source = std::make_unique<cMemoryStream>(std::vector<std::uint8_t>(data, data + size));
    std::unique_ptr<cSoundStream> stream = ProbeOgg(source);
    if (!stream) {
        if (!source) {
            std::abort();
        }
        return 0;
    }
    const sWaveFormat& format = *stream->GetFormat();
    if (format.channels < 1 || format.channels > 2 || format.blockAlign != 2 * format.channels) {
        std::abort();
    }
    stream->GetDuration();
    stream->GetPosition();
    std::vector<std::uint8_t> out(8192);
    sSoundCursor loop;
    loop.loop = true;
    for (int i = 0; i < 8 && !loop.endReached; ++i) {
        if (stream->Read(loop, out.data(), static_cast<std::uint32_t>(out.size())) > out.size()) {
            std::abort();
        }
    }
    return 0;
}
