// CPU time of the mixer for one second of output with 40 buffers playing.

#include "engine/platform/audio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace audio = platform::audio;

namespace {

// Measures how long the mixer takes to produce one second of sound from looping noise buffers.
// MakeNoiseBuffer fills and starts a buffer on a null device, and the benchmark then pulls the
// output with Advance, block by block. Creating the buffers stays outside the timed loop.
constexpr int kChannels = 40;
constexpr std::uint32_t kCallbackFrames = 1024;

std::unique_ptr<audio::Buffer> MakeNoiseBuffer(audio::Device& device, const audio::sPcmFormat& format, long volume,
                                               std::uint32_t seed)
{
    auto buffer = device.CreateBuffer(format, 3 * format.BytesPerSecond());
    audio::sLockedSpans spans;
    // Locking the whole buffer from offset 0 leaves nothing to wrap round, so only the first span
    // is filled and unlocked.
    buffer->Lock(0, buffer->Size(), spans);
    for (std::uint32_t i = 0; i < spans.firstBytes; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat quickly. Seed 17
        // becomes 1042201148, whose top byte is 62.
        spans.first[i] = static_cast<std::uint8_t>(seed >> 24);
    }
    buffer->Unlock(spans.firstBytes, 0);
    buffer->SetVolume(volume);
    buffer->Play(true);
    return buffer;
}

// Arg 0: every buffer in the 44.1 kHz 16-bit stereo pool format. Arg 1: a mix of formats that need conversion.
void BM_Mix40BuffersOneSecond(benchmark::State& state)
{
    const bool mixedFormats = state.range(0) != 0;
    const audio::sPcmFormat formats[] = {{44100, 2, 16}, {22050, 1, 16}, {48000, 2, 16}, {11025, 1, 8}};
    auto device = audio::Device::OpenNull();
    std::vector<std::unique_ptr<audio::Buffer>> buffers;
    for (int i = 0; i < kChannels; ++i) {
        const audio::sPcmFormat& format = mixedFormats ? formats[i % 4] : formats[0];
        buffers.push_back(MakeNoiseBuffer(*device, format, -100 * (i % 20), 17u + static_cast<std::uint32_t>(i)));
    }
    std::vector<std::int16_t> out(2 * kCallbackFrames);
    for (auto _ : state) {
        for (std::uint32_t done = 0; done < audio::kOutputRate; done += kCallbackFrames) {
            // The last call is cut short so that exactly kOutputRate frames are mixed per
            // iteration.
            device->Advance(std::min(kCallbackFrames, audio::kOutputRate - done), out.data());
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetLabel(mixedFormats ? "40 buffers, mixed formats, per second of audio"
                                : "40 buffers, 44.1 kHz stereo, per second of audio");
}

} // namespace

BENCHMARK(BM_Mix40BuffersOneSecond)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
