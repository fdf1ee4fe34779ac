#pragma once
// Sound effects for windows, scenario commands, scene objects and mini-games: play with or without loop and
// fade-in, stop every instance of a sound, ask whether a sound is there or playing, and reap finished sounds
// once per frame. The location starter plays sounds on its thread while the game thread reaps, so every
// operation takes the player's own lock.

#include "engine/foundation/core/critical_section.h"
#include "engine/foundation/core/singleton.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/sound_channel.h"
#include "engine/sound/sound_resource.h"

#include <map>
#include <memory>
#include <vector>

class cSoundStream;

struct sSoundHandle
{
    explicit sSoundHandle(const cResourcePtr<cSoundResource>& sound) : resource(sound) {}
    // Stops the channel, then releases the resource.
    ~sSoundHandle();
    sSoundHandle(const sSoundHandle&) = delete;
    sSoundHandle& operator=(const sSoundHandle&) = delete;

    void SetLoop(bool value);
    // A new channel for the resource, replacing the old one; a fade-in happens only when looping.
    void Start(bool fadeIn);
    void Stop();

    cResourcePtr<cSoundResource> resource;
    // The channel in the manager's sound list; 0 until started and after a stop. A channel that has gone
    // meanwhile is simply not found.
    SoundChannelId channelId = 0;
    bool loop = false;
};

class cSoundPlayer : public Singletone<cSoundPlayer>
{
public:
    cSoundPlayer() = default;
    ~cSoundPlayer() override;

    // The new handle, or null for an empty reference. The player owns it until it is reaped, so keep it no
    // longer than the frame. The resource is loaded afterwards, so callers may read its stream's duration.
    sSoundHandle* Play(const cResourcePtr<cSoundResource>& resource, bool loop, bool fadeIn);
    // Stops every instance of the sound; their handles stay until the next Update.
    void StopSound(const cResourcePtr<cSoundResource>& resource);
    // Some handle of the sound exists (playing or not yet reaped).
    bool HasSound(const cResourcePtr<cSoundResource>& resource);
    // Some handle of the sound has a channel that is not fading out and whose buffer plays.
    bool IsPlaying(const cResourcePtr<cSoundResource>& resource);
    // Deletes every handle (stopping its channel). Once the player is destroyed, Existing() is null, and a
    // new player made by Instance() has nothing to clear.
    void Clear();
    // Removes the handles whose sound ended (kept while suspended by an inactive application).
    void Update();

private:
    // The identity of a loaded sound (its stream); null for an empty reference, which matches nothing.
    static cSoundStream* IdentityOf(const cResourcePtr<cSoundResource>& resource);

    cCriticalSection m_lock;
    std::vector<std::unique_ptr<sSoundHandle>> m_handles;
    std::map<sSoundHandle*, cSoundStream*> m_identities;
};
