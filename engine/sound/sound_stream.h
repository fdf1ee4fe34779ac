#pragma once
// PCM streams over sound files. A stream is shared by every channel that plays its sound; each channel reads
// through its own cursor, and every read starts at that cursor's position.

#include "engine/foundation/io/stream.h"

#include <cstdint>
#include <memory>
#include <vector>

// The PCM layout of a stream: the fields of a RIFF "fmt " record, plus the extra bytes some formats carry.
struct sWaveFormat
{
    static constexpr std::uint16_t kTagPcm = 1;

    std::uint16_t formatTag = kTagPcm;
    std::uint16_t channels = 2;
    std::uint32_t samplesPerSecond = 44100;
    std::uint32_t averageBytesPerSecond = 176400;
    std::uint16_t blockAlign = 4;
    std::uint16_t bitsPerSample = 16;
    std::uint16_t extraSize = 0;
    std::vector<std::uint8_t> extra;
};

struct sSoundCursor
{
    // Set when a non-looping read reached the end of the data.
    bool endReached = false;
    // A looping cursor wraps to the start instead of ending.
    bool loop = false;
    // A byte position in the source for WAV, a sample frame for Ogg.
    std::int64_t position = 0;
};

class cSoundStream
{
public:
    explicit cSoundStream(std::unique_ptr<cStream> source) : m_source(std::move(source)) {}
    cSoundStream(const cSoundStream&) = delete;
    cSoundStream& operator=(const cSoundStream&) = delete;

    // True while a read is in progress.
    virtual bool IsBusy() const { return false; }
    // Seconds.
    virtual float GetDuration() const = 0;
    // Seconds of the current decoding position.
    virtual float GetPosition() = 0;
    // Bytes of PCM data.
    virtual std::uint32_t GetSize() const = 0;
    virtual const sWaveFormat* GetFormat() const = 0;
    virtual ~cSoundStream() = default;
    // Clears the end flag and moves the cursor to the start of the data.
    virtual void Rewind(sSoundCursor& cursor) = 0;
    // Moves the source to an absolute byte position.
    virtual void Seek(std::uint32_t position) { m_source->Seek(position, cStream::kSeekBegin); }
    // Writes up to bytes of PCM from the cursor's position and moves the cursor; returns the bytes written.
    // A looping cursor wraps to the start within the same read; a stream that yields nothing even from its
    // start ends the read (and the cursor), so a loop over no data cannot spin.
    virtual std::uint32_t Read(sSoundCursor& cursor, void* destination, std::uint32_t bytes) = 0;

    cStream& GetSource() { return *m_source; }

private:
    std::unique_ptr<cStream> m_source;
};
