#include "engine/sound/sound_manager.h"

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/config/config.h"
#include "engine/foundation/config/property_value.h"
#include "engine/foundation/core/log.h"
#include "engine/sound/sound_channel.h"
#include "engine/sound/sound_resource.h"

#include <algorithm>
#include <atomic>

namespace {

// True from the end of construction until the destructor has deleted the channels.
std::atomic<bool> g_alive{false};

const char* const kMusicVolumeKey = "music_volume";
const char* const kSoundVolumeKey = "sound_volume";

float ReadVolumeSetting(const char* key)
{
    float value = 0.0f;
    TextToValue(cConfig::Instance().GetValue(key), value);
    return value;
}

void BindVolumeSetting(const char* key, cSoundManager* manager, void (cSoundManager::*getter)(float&),
                       void (cSoundManager::*setter)(float))
{
    cConfig::Instance().GetProperties().BindFloatProperty(
        key, FloatDelegateProperty::Getter(MakeMemberDelegate(manager, getter)),
        FloatDelegateProperty::Setter(MakeMemberDelegate(manager, setter)));
}

// Leaves the setting's last text in the configuration, held by the store itself.
void UnbindVolumeSetting(const char* key)
{
    if (cConfig* config = cConfig::Existing()) {
        config->GetProperties().BindValue(key, new (std::nothrow) PropertyValueStore());
    }
}

} // namespace

cSoundManager::cSoundManager()
{
    cWin32Application& application = cWin32Application::Instance();
    m_musicVolume = ReadVolumeSetting(kMusicVolumeKey);
    m_soundVolume = ReadVolumeSetting(kSoundVolumeKey);
    g_alive.store(true);
    m_musicListVolume = 1.0f;
    m_soundListVolume = 1.0f;
    RegisterSoundResource();
    m_lastStepTime = static_cast<double>(application.GetTime());
    m_device.SetStepDelegate(cDelegateRef<cDirectSound*>(MakeMemberDelegate(this, &cSoundManager::PumpChannels)));
    m_device.Resume();
    BindVolumeSetting(kMusicVolumeKey, this, &cSoundManager::GetMusicVolume, &cSoundManager::SetMusicVolume);
    BindVolumeSetting(kSoundVolumeKey, this, &cSoundManager::GetSoundVolume, &cSoundManager::SetSoundVolume);
    SetSoundVolumePercent(VolumePercent(m_soundVolume));
    SetMusicVolumePercent(VolumePercent(m_musicVolume));
    m_activationListener.Attach(MakeMemberDelegate(this, &cSoundManager::OnActivate));
    application.AddListener(m_activationListener);
}

cSoundManager::~cSoundManager()
{
    m_device.Stop();
    UnbindVolumeSetting(kMusicVolumeKey);
    UnbindVolumeSetting(kSoundVolumeKey);
    // An application made after the manager is destroyed before it, and has taken its listeners along.
    if (cWin32Application* application = cWin32Application::Existing()) {
        application->RemoveListener(m_activationListener);
    }
    cLockGuard guard(m_device.GetLock());
    std::vector<cSoundChannel*> music;
    std::vector<cSoundChannel*> sounds;
    music.swap(m_musicChannels);
    sounds.swap(m_soundChannels);
    for (cSoundChannel* channel : music) {
        delete channel;
    }
    for (cSoundChannel* channel : sounds) {
        delete channel;
    }
    g_alive.store(false);
}

cSoundChannel* cSoundManager::Play(const cResourcePtr<cSoundResource>& resource, bool music)
{
    if (!resource || resource->GetStream() == nullptr) {
        return nullptr;
    }
    cLockGuard guard(m_device.GetLock());
    cSoundChannel* channel = m_device.CreateChannel(resource->GetStream(), resource);
    if (channel == nullptr) {
        return nullptr;
    }
    if (!channel->HasBuffer()) {
        LOG_WARNING("No sound buffer free for '%s'; the sound is dropped", resource->GetName().c_str());
        delete channel;
        return nullptr;
    }
    if (music) {
        for (cSoundChannel* playing : m_musicChannels) {
            playing->FadeOut(kMusicFadeSeconds);
        }
        m_musicChannels.push_back(channel);
        channel->SetLoop(true);
        channel->SetVolume(m_musicListVolume);
    } else {
        m_soundChannels.push_back(channel);
        channel->SetVolume(m_soundListVolume);
    }
    channel->SetEnabled(true);
    return channel;
}

void cSoundManager::PlayMusic(const cResourcePtr<cSoundResource>& resource)
{
    if (!resource) {
        return;
    }
    cLockGuard guard(m_device.GetLock());
    for (cSoundChannel* channel : m_musicChannels) {
        if (channel->GetIdentity() == resource->GetStream()) {
            if (channel->IsPlaying()) {
                return;
            }
            channel->Resume();
        }
    }
    if (cSoundChannel* channel = Play(resource, true)) {
        channel->SetLoop(true);
        channel->Start(true);
    }
}

void cSoundManager::FadeOutMusic()
{
    cLockGuard guard(m_device.GetLock());
    if (!m_musicChannels.empty()) {
        m_musicChannels.back()->FadeOut(kMusicFadeSeconds);
    }
}

void cSoundManager::Update(float seconds)
{
    cLockGuard guard(m_device.GetLock());
    for (cSoundChannel* channel : m_musicChannels) {
        channel->Tick(seconds);
    }
    std::vector<cSoundChannel*> stopped;
    for (cSoundChannel* channel : m_musicChannels) {
        if (channel->IsStopped()) {
            stopped.push_back(channel);
        }
    }
    for (cSoundChannel* channel : stopped) {
        RemoveFrom(m_musicChannels, channel);
        delete channel;
    }
    for (cSoundChannel* channel : m_soundChannels) {
        channel->Tick(seconds);
    }
}

void cSoundManager::StopChannel(cSoundChannel* channel)
{
    cSoundManager* manager = Existing();
    if (channel == nullptr || manager == nullptr || !g_alive.load()) {
        return;
    }
    cLockGuard guard(manager->m_device.GetLock());
    auto& list = manager->m_soundChannels;
    if (std::find(list.begin(), list.end(), channel) != list.end()) {
        delete channel;
    }
}

bool cSoundManager::UnlinkChannel(cSoundChannel* channel)
{
    cSoundManager* manager = Existing();
    if (manager == nullptr || !g_alive.load()) {
        return false;
    }
    cLockGuard guard(manager->m_device.GetLock());
    return manager->RemoveFrom(manager->m_musicChannels, channel) ||
           manager->RemoveFrom(manager->m_soundChannels, channel);
}

bool cSoundManager::RemoveFrom(std::vector<cSoundChannel*>& list, cSoundChannel* channel)
{
    auto found = std::find(list.begin(), list.end(), channel);
    if (found == list.end()) {
        return false;
    }
    list.erase(found);
    return true;
}

void cSoundManager::OnActivate(bool active)
{
    cLockGuard guard(m_device.GetLock());
    for (auto* list : {&m_musicChannels, &m_soundChannels}) {
        for (cSoundChannel* channel : *list) {
            if (active) {
                channel->Resume();
            } else {
                channel->Suspend();
            }
        }
    }
}

int cSoundManager::VolumePercent(float volume)
{
    return static_cast<int>(static_cast<double>(volume) * 100.0);
}

void cSoundManager::ApplyVolumePercent(int percent, std::vector<cSoundChannel*>& list, float& listVolume,
                                       float& setting)
{
    const float volume = static_cast<float>(percent) / 100.0f;
    cLockGuard guard(m_device.GetLock());
    listVolume = volume;
    setting = volume;
    for (cSoundChannel* channel : list) {
        channel->SetVolume(volume);
    }
}

void cSoundManager::SetMusicVolumePercent(int percent)
{
    ApplyVolumePercent(percent, m_musicChannels, m_musicListVolume, m_musicVolume);
}

void cSoundManager::SetSoundVolumePercent(int percent)
{
    ApplyVolumePercent(percent, m_soundChannels, m_soundListVolume, m_soundVolume);
}

void cSoundManager::GetMusicVolume(float& value)
{
    value = m_musicVolume;
}

void cSoundManager::SetMusicVolume(float value)
{
    // Only a change is applied, so that the truncated percent is not truncated again.
    if (value != m_musicVolume) {
        SetMusicVolumePercent(VolumePercent(value));
    }
}

void cSoundManager::GetSoundVolume(float& value)
{
    value = m_soundVolume;
}

void cSoundManager::SetSoundVolume(float value)
{
    if (value != m_soundVolume) {
        SetSoundVolumePercent(VolumePercent(value));
    }
}

void cSoundManager::PumpChannels(cDirectSound* /*device*/)
{
    PumpChannelsAt(static_cast<double>(cWin32Application::Instance().GetTime()));
}

void cSoundManager::PumpChannelsAt(double now)
{
    cLockGuard guard(m_device.GetLock());
    const auto seconds = static_cast<float>(std::clamp(now - m_lastStepTime, 0.0, kMaxStepSeconds));
    m_lastStepTime = now;
    for (auto* list : {&m_musicChannels, &m_soundChannels}) {
        for (cSoundChannel* channel : *list) {
            channel->Update(seconds);
        }
    }
}
