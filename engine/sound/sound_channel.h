#pragma once
// One sound or piece of music playing on one device buffer. The buffer plays as an endless ring; each refill
// writes as many bytes as the play cursor has passed since the previous one, so any length plays from three
// seconds of buffer. Every operation takes the device lock, because the sound thread refills the same channel.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_resource.h"
#include "engine/sound/sound_stream.h"

#include <atomic>
#include <cstdint>

namespace platform::audio {
class Buffer;
}

class cDirectSound;

// Names a channel for as long as it exists; ids are never reused, and 0 names none.
using SoundChannelId = std::uint64_t;

class cSoundChannel
{
public:
    enum class eState
    {
        New,
        FadingIn,
        Playing,
        FadingOut,
        Stopped,
    };

    static constexpr float kFadeSeconds = 1.1f;

    // The buffer comes from the device in the stream's format (none when the device has none to give).
    cSoundChannel(cDirectSound& device, SoundChannelId id, cSoundStream* identity,
                  const cResourcePtr<cSoundResource>& resource);
    // Returns the buffer and releases the resource. Its owner has taken it out of every list before.
    ~cSoundChannel();
    cSoundChannel(const cSoundChannel&) = delete;
    cSoundChannel& operator=(const cSoundChannel&) = delete;

    void SetLoop(bool loop);
    // Rewinds, stops the buffer and forgets what was queued.
    void Reset();
    // Fills the whole ring and plays; a fade-in happens only for a looping channel. While the application is
    // inactive the channel starts suspended.
    void Start(bool fadeIn);
    void FadeOut(float seconds);
    // Stores the volume (0..1) and applies it.
    void SetVolume(float volume);
    // The sound thread's step: fades and the refill.
    void Update(float seconds);
    // The game thread's check for a buffer that stopped by itself.
    void Tick(float seconds);
    void Suspend();
    void Resume();

    // State playing and the buffer plays.
    bool IsPlaying() const;
    bool IsStopped() const { return m_state == eState::Stopped; }
    bool IsBufferPlaying() const;
    bool IsSuspended() const { return m_suspended; }
    bool HasBuffer() const { return m_buffer != nullptr; }
    eState GetState() const { return m_state; }
    SoundChannelId GetId() const { return m_id; }
    cSoundStream* GetIdentity() const { return m_identity; }
    cSoundResource* GetResource() const { return m_resource.Get(); }
    float GetVolume() const { return m_volume; }
    platform::audio::Buffer* GetBuffer() const { return m_buffer; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Hundredths of a decibel for a linear factor: silent below 0.05, else 3000 x v - 3000 truncated, in
    // -10000..0.
    static long VolumeToHundredthsDb(float volume);

private:
    void ApplyVolume(float volume);
    void Refill();
    // Writes bytes of silence into the ring from offset.
    void WriteSilence(std::uint32_t offset, std::uint32_t bytes);

    cDirectSound& m_device;
    const SoundChannelId m_id;
    cSoundStream* m_stream = nullptr;
    cResourcePtr<cSoundResource> m_resource;
    sSoundCursor m_cursor;
    // Read by the game thread while the sound thread changes it.
    std::atomic<eState> m_state{eState::New};
    platform::audio::Buffer* m_buffer = nullptr;
    cSoundStream* m_identity = nullptr;
    bool m_enabled = true;
    std::atomic<bool> m_suspended{false};
    float m_volume = 1.0f;
    float m_fadeLeft = 0.0f;
    float m_fadeLength = 0.0f;
    std::uint32_t m_bufferLength = 0;
    std::uint32_t m_queued = 0;
    std::uint32_t m_lastPlayPosition = 0;
    std::uint64_t m_played = 0;
    // Bytes the stream delivered since the start; a one-shot ends once they have all been played.
    std::uint64_t m_delivered = 0;
};
