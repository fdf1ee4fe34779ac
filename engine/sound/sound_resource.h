#pragma once
// The "sound" kind: a WAV or Ogg Vorbis file opened as a PCM stream (not decoded) while it is loaded.

#include "engine/foundation/resources/resource.h"
#include "engine/sound/sound_stream.h"

#include <memory>

class cSoundResource : public cResource
{
public:
    static constexpr const char* kType = "sound";
    static constexpr const char* kLookupType = "sound";
    // Sounds smaller than this are stored compressed in archives; longer ones are streamed from them.
    static constexpr std::int64_t kCompressibleLimit = 500000;

    cSoundResource(const std::string& name, const cResourceSource& source);
    ~cSoundResource() override;

    // Opens the stream: compressed archive entries are decompressed into memory, files and stored entries
    // are read while they play. False when no decoder accepts the data.
    bool Load() override;
    // Drops the stream; the loaded-once flag stays.
    bool Unload() override;
    void Register() override;
    void Unregister() override;
    bool IsCompressible() const override;
    std::string GetType() const override { return kType; }

    // Null while unloaded or when no decoder accepted the data.
    cSoundStream* GetStream() const { return m_stream.get(); }
    bool WasLoaded() const { return m_loadedOnce; }

    // The first decoder that accepts the source (which it then owns), or null with the source deleted.
    static std::unique_ptr<cSoundStream> OpenDecoder(std::unique_ptr<cStream> source);

private:
    bool m_loadedOnce = false;
    std::unique_ptr<cSoundStream> m_stream;
};

// A decoder probe: a stream that takes the source when it accepts it, else null with the source left at its
// position.
using SoundProbe = std::unique_ptr<cSoundStream> (*)(std::unique_ptr<cStream>& source);

// Adds a probe to the decoder list unless it is there already.
void AddSoundProbe(SoundProbe probe);

cResource* CreateSoundResource(const std::string& name, const cResourceSource& source);
// The "sound" kind, its extensions "wav" and "ogg", and the Ogg and WAV probes in that order.
void RegisterSoundResource();
// Logs every registered sound that was never loaded ("Sound resource [ '<name>' ] wasn't used").
void ReportUnusedSounds();
