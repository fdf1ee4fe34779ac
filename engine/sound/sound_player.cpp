/*
 * Plays sound effects through handles that hold a channel id, not a channel. The player owns the
 * handles in a vector and maps each one to its resource's stream; stopping or asking about a sound
 * compares those stream pointers. Channels are looked up in the sound manager under the device
 * lock, which the player's calls take inside their own. Finished and stopped handles stay in both
 * containers until Update removes them.
 */
#include "engine/sound/sound_player.h"

#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_resource.h"

namespace {

void StopInManager(SoundChannelId id)
{
    // Existing() makes no new manager, so a handle destroyed after the manager has gone does
    // nothing here.
    cSoundManager* manager = cSoundManager::Existing();
    if (id != 0 && manager != nullptr) {
        manager->StopChannel(id);
    }
}

// Whether the handle's channel still exists and passes the check, asked under the device lock.
template <class Check>
bool ChannelIs(const sSoundHandle& handle, Check check)
{
    cSoundManager* manager = cSoundManager::Existing();
    if (handle.channelId == 0 || manager == nullptr) {
        return false;
    }
    cLockGuard guard(manager->GetDevice().GetLock());
    const cSoundChannel* channel = manager->FindChannel(handle.channelId);
    return channel != nullptr && check(*channel);
}

} // namespace

sSoundHandle::~sSoundHandle()
{
    StopInManager(channelId);
    channelId = 0;
    resource.Reset();
}

void sSoundHandle::SetLoop(bool value)
{
    // Kept even without a channel, as Start passes it to the next one.
    loop = value;
    cSoundManager* manager = cSoundManager::Existing();
    if (channelId == 0 || manager == nullptr) {
        return;
    }
    cLockGuard guard(manager->GetDevice().GetLock());
    if (cSoundChannel* channel = manager->FindChannel(channelId)) {
        channel->SetLoop(value);
    }
}

void sSoundHandle::Start(bool fadeIn)
{
    if (!resource) {
        return;
    }
    // Stopped before the id is overwritten, or the old channel would play on with no handle to
    // stop it.
    StopInManager(channelId);
    channelId = 0;
    cSoundManager* manager = cSoundManager::Existing();
    if (manager == nullptr) {
        return;
    }
    // Held from Play to Start, so that the sound thread's step cannot meet a half set-up channel.
    cLockGuard guard(manager->GetDevice().GetLock());
    if (cSoundChannel* channel = manager->Play(resource, false)) {
        channelId = channel->GetId();
        channel->SetLoop(loop);
        channel->Reset();
        channel->Start(fadeIn);
    }
}

void sSoundHandle::Stop()
{
    StopInManager(channelId);
    channelId = 0;
}

cSoundPlayer::~cSoundPlayer()
{
    Clear();
}

cSoundStream* cSoundPlayer::IdentityOf(const cResourcePtr<cSoundResource>& resource)
{
    return resource ? resource->GetStream() : nullptr;
}

sSoundHandle* cSoundPlayer::Play(const cResourcePtr<cSoundResource>& resource, bool loop, bool fadeIn)
{
    if (!resource) {
        return nullptr;
    }
    cLockGuard guard(m_lock);
    sSoundHandle* handle = m_handles.emplace_back(std::make_unique<sSoundHandle>(resource)).get();
    handle->SetLoop(loop);
    handle->Start(fadeIn);
    // Recorded even when Start got no channel: the caller still receives a handle, HasSound finds
    // it, and the next Update removes it.
    m_identities[handle] = IdentityOf(resource);
    return handle;
}

void cSoundPlayer::StopSound(const cResourcePtr<cSoundResource>& resource)
{
    cSoundStream* identity = IdentityOf(resource);
    if (identity == nullptr) {
        return;
    }
    cLockGuard guard(m_lock);
    for (auto& [handle, handleIdentity] : m_identities) {
        if (handleIdentity == identity) {
            // Only the channel goes; erasing the handle's entry here would change the map during
            // the loop.
            handle->Stop();
        }
    }
}

bool cSoundPlayer::HasSound(const cResourcePtr<cSoundResource>& resource)
{
    cSoundStream* identity = IdentityOf(resource);
    if (identity == nullptr) {
        return false;
    }
    cLockGuard guard(m_lock);
    for (const auto& [handle, handleIdentity] : m_identities) {
        if (handleIdentity == identity) {
            return true;
        }
    }
    return false;
}

bool cSoundPlayer::IsPlaying(const cResourcePtr<cSoundResource>& resource)
{
    cSoundStream* identity = IdentityOf(resource);
    if (identity == nullptr) {
        return false;
    }
    cLockGuard guard(m_lock);
    for (const auto& [handle, handleIdentity] : m_identities) {
        if (handleIdentity == identity && ChannelIs(*handle, [](const cSoundChannel& channel) {
                return channel.GetState() != cSoundChannel::eState::FadingOut && channel.IsBufferPlaying();
            })) {
            return true;
        }
    }
    return false;
}

void cSoundPlayer::Clear()
{
    cLockGuard guard(m_lock);
    // The keys point at handles owned by m_handles, so the map is emptied first.
    m_identities.clear();
    // Each handle stops its channel as it goes.
    m_handles.clear();
}

void cSoundPlayer::Update()
{
    cLockGuard guard(m_lock);
    std::erase_if(m_handles, [this](const std::unique_ptr<sSoundHandle>& handle) {
        const bool sounding = ChannelIs(*handle, [](const cSoundChannel& channel) {
            // Without the suspended test, handles paused by an inactive application would be
            // reaped and their sounds could not resume.
            return !channel.IsStopped() && (channel.IsBufferPlaying() || channel.IsSuspended());
        });
        if (!sounding) {
            // Erased while the pointer still names this handle; the vector destroys the handle
            // afterwards.
            m_identities.erase(handle.get());
        }
        return !sounding;
    });
}
