#pragma once
// Inside of the audio layer: buffer state and the mixer shared by a device and its buffers. Only audio*.cpp use it.

#include "engine/platform/audio.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform::audio {

struct sBufferState
{
    sPcmFormat format;
    std::uint32_t blockAlign = 4;
    std::uint32_t frameCount = 0;
    std::vector<std::uint8_t> ring;

    bool playing = false;
    bool looping = false;
    // Play cursor: a frame of the ring plus a fraction (of 2^32) towards the next one.
    std::uint32_t frame = 0;
    std::uint32_t phase = 0;
    // Ring frames per output frame, 32.32 fixed point.
    std::uint64_t step = 1ull << 32;

    long volume = kFullVolume;
    float gain = 1.0f;

    // Written by the lock holder between Lock and Unlock; the mixer never reads it.
    std::vector<std::uint8_t> staging;
    bool locked = false;
    std::uint32_t lockOffset = 0;
    std::uint32_t lockFirst = 0;
    std::uint32_t lockSecond = 0;
};

class Mixer
{
public:
    // Guards every registered buffer's state except its staging bytes.
    std::mutex mutex;

    void Add(sBufferState* buffer);
    void Remove(sBufferState* buffer);

    // Plays frames of output: moves every playing buffer's cursor and, when out is not null, writes the mix as
    // interleaved 16-bit stereo. Takes the mutex.
    void Mix(std::int16_t* out, std::uint32_t frames);

private:
    static constexpr std::uint32_t kChunkFrames = 1024;

    void MixChunk(std::int16_t* out, std::uint32_t frames);

    std::vector<sBufferState*> m_buffers;
    std::array<float, kChunkFrames * kOutputChannels> m_accumulator{};
};

} // namespace platform::audio
