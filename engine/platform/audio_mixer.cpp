/*
 * Mixes the playing buffers into 16-bit stereo, resampling each from its own rate to the output
 * rate. Mix holds the mutex for the whole request and cuts it into chunks; MixChunk sums the
 * audible buffers in a float accumulator, then rounds and clamps the sums into the output. A
 * buffer's position is a whole frame plus a 32-bit fraction, the phase, and both advance by the
 * buffer's step per output frame. Buffers that need no samples go through Skip, which has to leave
 * the same cursor as MixInto.
 */
#include "engine/platform/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

namespace {

template <unsigned Bits>
float SampleAt(const std::uint8_t* p)
{
    if constexpr (Bits == 8) {
        // Unsigned 8-bit samples are centred and scaled to the 16-bit range: 0 gives -32768, 128
        // gives 0 and 255 gives 32512.
        return static_cast<float>((static_cast<int>(p[0]) - 128) * 256);
    } else {
        return static_cast<float>(static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8))));
    }
}

// Moves a buffer's cursor by frames of output without reading it: the same end state as mixing them.
void Skip(sBufferState& b, std::uint32_t frames)
{
    // The upper 32 bits of the total are whole frames and the lower 32 the new phase: from phase
    // one half, 3 output frames at a step of one half advance 2 frames and leave phase 0.
    const std::uint64_t total = static_cast<std::uint64_t>(b.phase) + static_cast<std::uint64_t>(frames) * b.step;
    const std::uint64_t next = static_cast<std::uint64_t>(b.frame) + (total >> 32);
    b.phase = static_cast<std::uint32_t>(total);
    if (next < b.frameCount) {
        b.frame = static_cast<std::uint32_t>(next);
    } else if (b.looping) {
        // A modulo rather than one subtraction, since a short ring can be passed several times in
        // a single call.
        b.frame = static_cast<std::uint32_t>(next % b.frameCount);
    } else {
        b.playing = false;
        b.frame = 0;
        b.phase = 0;
    }
}

// Adds frames of one buffer, converted to output rate and stereo by linear interpolation, into acc.
template <unsigned Bits, unsigned Channels>
void MixInto(sBufferState& b, float* acc, std::uint32_t frames)
{
    constexpr std::uint32_t kBytesPerSample = Bits / 8;
    constexpr std::uint32_t kAlign = kBytesPerSample * Channels;
    const std::uint8_t* data = b.ring.data();
    const std::uint32_t count = b.frameCount;
    const float gain = b.gain;
    const std::uint32_t stepWhole = static_cast<std::uint32_t>(b.step >> 32);
    const std::uint32_t stepFraction = static_cast<std::uint32_t>(b.step);
    std::uint32_t frame = b.frame;
    std::uint32_t phase = b.phase;

    for (std::uint32_t i = 0; i < frames; ++i) {
        // Past the last frame a looping ring continues at its start; a one-shot holds its last sample.
        const std::uint32_t after = frame + 1 < count ? frame + 1 : (b.looping ? 0 : frame);
        const std::uint8_t* p0 = data + static_cast<std::size_t>(frame) * kAlign;
        const std::uint8_t* p1 = data + static_cast<std::size_t>(after) * kAlign;
        // Dividing by 2 to the 32nd turns the phase into a blend weight between 0 and 1: phase
        // 2147483648 weighs both frames equally.
        const float t = static_cast<float>(phase) * (1.0f / 4294967296.0f);
        const float l0 = SampleAt<Bits>(p0);
        const float l1 = SampleAt<Bits>(p1);
        const float left = l0 + (l1 - l0) * t;
        float right = left;
        if constexpr (Channels == 2) {
            const float r0 = SampleAt<Bits>(p0 + kBytesPerSample);
            const float r1 = SampleAt<Bits>(p1 + kBytesPerSample);
            right = r0 + (r1 - r0) * t;
        }
        acc[2 * i] += left * gain;
        acc[2 * i + 1] += right * gain;

        const std::uint32_t before = phase;
        phase += stepFraction;
        // The 32-bit phase wraps when the fraction passes a whole frame; ending up smaller than
        // before reveals that wrap, which is carried into the frame number.
        std::uint64_t next = static_cast<std::uint64_t>(frame) + stepWhole + (phase < before ? 1 : 0);
        if (next >= count) {
            if (!b.looping) {
                b.playing = false;
                b.frame = 0;
                b.phase = 0;
                // The rest of the chunk gets nothing from this buffer, and returning here keeps
                // the stores after the loop from overwriting the rewound cursor.
                return;
            }
            next %= count;
        }
        frame = static_cast<std::uint32_t>(next);
    }
    b.frame = frame;
    b.phase = phase;
}

// The format is tested once per chunk, so the sample loop runs in a version compiled for its width
// and channel count.
void MixBuffer(sBufferState& b, float* acc, std::uint32_t frames)
{
    const bool stereo = b.format.channels == 2;
    if (b.format.bits == 8) {
        stereo ? MixInto<8, 2>(b, acc, frames) : MixInto<8, 1>(b, acc, frames);
    } else {
        stereo ? MixInto<16, 2>(b, acc, frames) : MixInto<16, 1>(b, acc, frames);
    }
}

} // namespace

void Mixer::Add(sBufferState* buffer)
{
    std::lock_guard<std::mutex> guard(mutex);
    m_buffers.push_back(buffer);
}

void Mixer::Remove(sBufferState* buffer)
{
    std::lock_guard<std::mutex> guard(mutex);
    m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), buffer), m_buffers.end());
}

void Mixer::Mix(std::int16_t* out, std::uint32_t frames)
{
    // Held across all chunks, so buffers cannot be added, removed or changed in the middle of one
    // request.
    std::lock_guard<std::mutex> guard(mutex);
    while (frames > 0) {
        const std::uint32_t n = std::min(frames, kChunkFrames);
        MixChunk(out, n);
        if (out != nullptr) {
            out += static_cast<std::size_t>(n) * kOutputChannels;
        }
        frames -= n;
    }
}

void Mixer::MixChunk(std::int16_t* out, std::uint32_t frames)
{
    float* acc = m_accumulator.data();
    const std::size_t samples = static_cast<std::size_t>(frames) * kOutputChannels;
    if (out != nullptr) {
        std::fill(acc, acc + samples, 0.0f);
    }
    for (sBufferState* b : m_buffers) {
        if (!b->playing) {
            continue;
        }
        // Silent buffers and runs without an output still move their cursors, so raising the
        // volume later resumes at the right place and one-shots end on time.
        if (out != nullptr && b->gain > 0.0f) {
            MixBuffer(*b, acc, frames);
        } else {
            Skip(*b, frames);
        }
    }
    if (out == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < samples; ++i) {
        // Limiting happens only after all buffers are summed: two samples of 20000 add up to 40000
        // in the accumulator and come out as 32767 instead of wrapping to a negative value.
        const float v = std::nearbyint(acc[i]);
        out[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
    }
}

} // namespace platform::audio
