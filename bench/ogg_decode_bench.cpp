// Decoding the sample music through our stream (file -> window -> vorbisfile callbacks -> cursor reads of one
// channel refill) against vorbisfile decoding the same file straight into memory.

#include "engine/sound/ogg_stream.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <string>
#include <vector>

namespace {

// Times two full decodes of one Ogg file into memory, from opening the file to its last sample.
// OurStream pulls refill-sized pieces through the engine's sound stream, and PlainVorbisfile calls
// the library directly. Both open the file anew in each iteration and report the bytes they really
// decoded.
const std::string kTrack = std::string(QD7_SOURCE_DIR) + "/sample/data/music.ogg";
// What one 200 ms refill of a 44.1 kHz stereo channel asks for.
constexpr std::uint32_t kRefillBytes = 35280;

void OurStream(benchmark::State& state)
{
    std::int64_t bytes = 0;
    for (auto _ : state) {
        std::unique_ptr<cStream> file = std::make_unique<cFileStream>(kTrack);
        std::unique_ptr<cSoundStream> stream = ProbeOgg(file);
        if (!stream) {
            state.SkipWithError("music.ogg does not open");
            return;
        }
        std::vector<std::uint8_t> pcm(stream->GetSize());
        sSoundCursor cursor;
        std::size_t at = 0;
        while (!cursor.endReached && at < pcm.size()) {
            // The last request is cut to the space left: 100,000 bytes are asked for as 35,280,
            // 35,280 and 29,440.
            const auto ask = static_cast<std::uint32_t>(std::min<std::size_t>(kRefillBytes, pcm.size() - at));
            at += stream->Read(cursor, pcm.data() + at, ask);
        }
        benchmark::DoNotOptimize(pcm.data());
        bytes += static_cast<std::int64_t>(at);
    }
    state.SetBytesProcessed(bytes);
}

void PlainVorbisfile(benchmark::State& state)
{
    std::int64_t bytes = 0;
    for (auto _ : state) {
        OggVorbis_File file;
        if (ov_fopen(kTrack.c_str(), &file) != 0) {
            state.SkipWithError("music.ogg does not open");
            return;
        }
        // ov_pcm_total counts samples per channel, so the size is that times 2 bytes times the
        // channels.
        std::vector<char> pcm(static_cast<std::size_t>(ov_pcm_total(&file, -1)) * 2 * ov_info(&file, -1)->channels);
        std::size_t at = 0;
        int section = 0;
        long got = 0;
        while (at < pcm.size() &&
               (got = ov_read(&file, pcm.data() + at, static_cast<int>(pcm.size() - at), 0, 2, 1, &section)) != 0) {
            // A negative result reports a problem in the data and adds no bytes; zero is the end
            // of the file.
            if (got > 0) {
                at += static_cast<std::size_t>(got);
            }
        }
        // Also closes the file that ov_fopen opened.
        ov_clear(&file);
        benchmark::DoNotOptimize(pcm.data());
        bytes += static_cast<std::int64_t>(at);
    }
    state.SetBytesProcessed(bytes);
}

} // namespace

BENCHMARK(OurStream)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainVorbisfile)->Unit(benchmark::kMillisecond);
