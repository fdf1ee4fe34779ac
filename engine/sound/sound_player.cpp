#include "engine/sound/sound_player.h"

#include "engine/sound/sound_channel.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_resource.h"

#include <atomic>

namespace {

// Set once the player's destructor has run; Clear then does nothing.
std::atomic<bool> g_destroyed{false};

void StopInManager(cSoundChannel* channel)
{
    if (channel != nullptr) {
        cSoundManager::StopChannel(channel);
    }
}

} // namespace

sSoundHandle::~sSoundHandle()
{
    StopInManager(channel);
    channel = nullptr;
    resource.Reset();
}

void sSoundHandle::SetLoop(bool value)
{
    loop = value;
    if (channel != nullptr) {
        channel->SetLoop(value);
    }
}

void sSoundHandle::Start(bool fadeIn)
{
    if (!resource) {
        return;
    }
    StopInManager(channel);
    channel = nullptr;
    cSoundManager* manager = cSoundManager::Existing();
    if (manager == nullptr) {
        return;
    }
    cLockGuard guard(manager->GetDevice().GetLock());
    channel = manager->Play(resource, false);
    if (channel != nullptr) {
        channel->SetLoop(loop);
        channel->Reset();
        channel->Start(fadeIn);
    }
}

void sSoundHandle::Stop()
{
    StopInManager(channel);
    channel = nullptr;
}

cSoundPlayer::~cSoundPlayer()
{
    DeleteAll();
    g_destroyed.store(true);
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
    auto* handle = new sSoundHandle(resource);
    m_handles.push_back(handle);
    handle->SetLoop(loop);
    handle->Start(fadeIn);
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
        const cSoundChannel* channel = handle->channel;
        if (handleIdentity == identity && channel != nullptr &&
            channel->GetState() != cSoundChannel::eState::FadingOut && channel->IsBufferPlaying()) {
            return true;
        }
    }
    return false;
}

void cSoundPlayer::Clear()
{
    if (g_destroyed.load()) {
        return;
    }
    DeleteAll();
}

void cSoundPlayer::DeleteAll()
{
    cLockGuard guard(m_lock);
    std::vector<sSoundHandle*> handles;
    handles.swap(m_handles);
    m_identities.clear();
    for (sSoundHandle* handle : handles) {
        delete handle;
    }
}

void cSoundPlayer::Update()
{
    cLockGuard guard(m_lock);
    std::vector<sSoundHandle*> kept;
    kept.reserve(m_handles.size());
    for (sSoundHandle* handle : m_handles) {
        const cSoundChannel* channel = handle->channel;
        if (channel != nullptr && !channel->IsStopped() && (channel->IsBufferPlaying() || channel->IsSuspended())) {
            kept.push_back(handle);
            continue;
        }
        m_identities.erase(handle);
        delete handle;
    }
    m_handles.swap(kept);
}
