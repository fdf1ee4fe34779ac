#pragma once
// Sound output: secondary buffers, each a ring of PCM bytes in its own format whose play cursor moves as the
// output plays it, mixed by us into 44.1 kHz 16-bit stereo. An SDL device plays in real time; a null device moves
// its cursors only when told to, so tests drive the clock.

#include <cstdint>
#include <memory>
#include <string>

namespace platform::audio {

constexpr std::uint32_t kOutputRate = 44100;
constexpr std::uint32_t kOutputChannels = 2;

// Volumes are hundredths of a decibel: 0 is full level, kSilence and below is silent.
constexpr long kSilence = -10000;
constexpr long kFullVolume = 0;

// Linear gain for a volume in hundredths of a decibel, clamped to kSilence..kFullVolume; kSilence gives 0.
float GainFromHundredthsDb(long hundredthsDb);

// Integer PCM: 8-bit samples are unsigned, 16-bit samples signed little-endian; stereo frames are left, right.
struct sPcmFormat
{
    std::uint32_t rate = kOutputRate;
    std::uint16_t channels = 2;
    std::uint16_t bits = 16;

    std::uint32_t BlockAlign() const { return channels * (bits / 8u); }
    std::uint32_t BytesPerSecond() const { return rate * BlockAlign(); }
    // 1-2 channels, 8 or 16 bits, a rate the mixer can convert.
    bool IsValid() const;
};

// The ring spans handed out by Buffer::Lock; second is null with length 0 unless the region wraps.
struct sLockedSpans
{
    std::uint8_t* first = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint8_t* second = nullptr;
    std::uint32_t secondBytes = 0;
};

class Mixer;
struct sBufferState;

// One secondary buffer. Safe to use from one thread while the output mixes on another; a buffer is used by one
// caller at a time (the sound code serialises its own users).
class Buffer
{
public:
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    const sPcmFormat& Format() const;
    // Ring length in bytes, a whole number of frames.
    std::uint32_t Size() const;

    // Opens bytes of the ring from offset for writing, in two spans when the region wraps. The spans show the
    // ring's current bytes; what is written reaches the ring at Unlock. Fails when offset or bytes lie outside
    // the ring or a lock is already open.
    bool Lock(std::uint32_t offset, std::uint32_t bytes, sLockedSpans& spans);
    // Commits the first bytes of each span (clamped to the spans) and closes the lock.
    void Unlock(std::uint32_t firstWritten, std::uint32_t secondWritten);

    // Plays from the current position; a looping buffer wraps for ever, a one-shot stops at the end of the ring
    // with its position back at 0.
    void Play(bool loop);
    // Stops where the cursor is.
    void Stop();
    bool IsPlaying() const;

    // Moves the play cursor (rounded down to a frame, taken modulo the ring).
    void SetPosition(std::uint32_t byteOffset);
    // The play cursor and the write cursor in bytes. Bytes from the write cursor on have not been read by the
    // output yet; our mixer reads them only as it plays them, so the two cursors coincide.
    void GetPosition(std::uint32_t* play, std::uint32_t* write) const;

    // Hundredths of a decibel, clamped to kSilence..kFullVolume.
    void SetVolume(long hundredthsDb);
    long Volume() const;

private:
    friend class Device;
    Buffer(std::shared_ptr<Mixer> mixer, std::unique_ptr<sBufferState> state);

    std::shared_ptr<Mixer> m_mixer;
    std::unique_ptr<sBufferState> m_state;
};

// The output device and the mixer behind it. Buffers keep the mixer alive, so they may outlive the device (they
// then no longer move).
class Device
{
public:
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Opens the default output through SDL; null with the reason in error when there is no sound device.
    static std::unique_ptr<Device> Open(std::string& error);
    // A device without output whose cursors move only through Advance.
    static std::unique_ptr<Device> OpenNull();

    // A silent, stopped buffer at position 0 of bytes rounded down to whole frames; null for an invalid format or
    // a length outside one frame .. 64 MiB.
    std::unique_ptr<Buffer> CreateBuffer(const sPcmFormat& format, std::uint32_t bytes);

    bool IsNull() const;
    // Null device only: plays frames of output as the hardware would, moving every playing buffer's cursor, and
    // writes the mix (interleaved stereo, 2 x frames samples) to out when out is not null. False on an SDL
    // device, whose cursors follow the hardware.
    bool Advance(std::uint32_t frames, std::int16_t* out = nullptr);

private:
    struct sBackend;
    Device(std::shared_ptr<Mixer> mixer, std::unique_ptr<sBackend> backend);

    std::shared_ptr<Mixer> m_mixer;
    std::unique_ptr<sBackend> m_backend;
};

} // namespace platform::audio
