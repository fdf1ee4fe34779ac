#pragma once
// RIFF/WAVE PCM: 1 or 2 channels of 8 or 16 bits, played straight from the file's data chunk.

#include "engine/sound/sound_stream.h"

class cWavStream : public cSoundStream
{
public:
    // Takes the source; the file is read from the source's position at construction. Only for a source that
    // ProbeWav accepted.
    explicit cWavStream(std::unique_ptr<cStream> source);

    float GetDuration() const override;
    float GetPosition() override;
    std::uint32_t GetSize() const override { return m_dataSize; }
    const sWaveFormat* GetFormat() const override { return &m_format; }
    void Rewind(sSoundCursor& cursor) override;
    std::uint32_t Read(sSoundCursor& cursor, void* destination, std::uint32_t bytes) override;

private:
    cSubStream m_window;
    sWaveFormat m_format;
    std::int64_t m_dataStart = 0;
    std::uint32_t m_dataSize = 0;
};

// A cWavStream taking the source when it holds a WAV file this player can play, else null with the source
// back at its position. A RIFF/WAVE file that is refused gets a warning naming the reason.
std::unique_ptr<cSoundStream> ProbeWav(std::unique_ptr<cStream>& source);
