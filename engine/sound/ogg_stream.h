#pragma once
// Ogg Vorbis decoded through vorbisfile as the channels pull PCM, 16-bit signed little-endian.

#include "engine/sound/sound_stream.h"

#include <atomic>
#include <mutex>

struct OggVorbis_File;

class cOggStream : public cSoundStream
{
public:
    // Takes the source; only for a source that ProbeOgg accepted.
    explicit cOggStream(std::unique_ptr<cStream> source);
    ~cOggStream() override;

    bool IsBusy() const override { return m_busy.load(); }
    float GetDuration() const override { return m_duration; }
    float GetPosition() override;
    std::uint32_t GetSize() const override { return m_size; }
    const sWaveFormat* GetFormat() const override { return &m_format; }
    void Rewind(sSoundCursor& cursor) override;
    // Reads of one stream exclude each other: a second one waits until the first is done.
    std::uint32_t Read(sSoundCursor& cursor, void* destination, std::uint32_t bytes) override;

private:
    // Puts the decoder at a sample frame unless it is there already.
    bool SeekFrame(std::int64_t frame);

    std::unique_ptr<OggVorbis_File> m_file;
    bool m_open = false;
    std::mutex m_readMutex;
    std::atomic<bool> m_busy{false};
    sWaveFormat m_format;
    float m_duration = 0.0f;
    std::uint32_t m_size = 0;
};

// A cOggStream taking the source when it holds Ogg Vorbis this player can play, else null with the source
// back at its position.
std::unique_ptr<cSoundStream> ProbeOgg(std::unique_ptr<cStream>& source);
