/*
 * Owns the playing channels in two lists, music and sounds, and connects them to the volume
 * settings, the application's activation and the sound thread. Play creates a channel and files it
 * in a list, but starting it is a separate step, which PlayMusic takes itself. The sound thread
 * then enters through PumpChannels to run fades and refills, while Update checks for channels that
 * have ended and drops finished music. Both threads walk the same lists, so the device lock is
 * held wherever the lists are used.
 */
#include "engine/sound/sound_manager.h"

#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/config/config.h"
#include "engine/foundation/config/property_value.h"
#include "engine/foundation/core/log.h"
#include "engine/platform/clock.h"
#include "engine/sound/sound_channel.h"
#include "engine/sound/sound_resource.h"

#include <algorithm>

namespace {

const char* const kMusicVolumeKey = "music_volume";
const char* const kSoundVolumeKey = "sound_volume";

// The result is 0 when the conversion leaves the value untouched.
float ReadVolumeSetting(const char* key)
{
    float value = 0.0f;
    TextToValue(cConfig::Instance().GetValue(key), value);
    return value;
}

// The bound delegates point at the manager, so UnbindVolumeSetting has to replace them before it
// is gone.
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

// The application's clock (its GetTime), read without the application: the sound thread steps with it, and
// the application may be made or destroyed on the main thread meanwhile.
double ClockSeconds()
{
    // Both counts become double before the division, which keeps the fraction: 15000000 ticks at
    // 10000000 per second give 1.5.
    return static_cast<double>(platform::Counter()) / static_cast<double>(platform::CounterFrequency());
}

} // namespace

cSoundManager::cSoundManager()
{
    cWin32Application& application = cWin32Application::Instance();
    // The stored settings are read before the keys are bound to the getters below, which answer
    // from these same members.
    m_musicVolume = ReadVolumeSetting(kMusicVolumeKey);
    m_soundVolume = ReadVolumeSetting(kSoundVolumeKey);
    m_musicListVolume = 1.0f;
    m_soundListVolume = 1.0f;
    RegisterSoundResource();
    // The start time and the step delegate must be set before Resume lets the thread run; the
    // first step measures its elapsed time from here.
    m_lastStepTime = ClockSeconds();
    m_device.SetStepDelegate(cDelegateRef<cDirectSound*>(MakeMemberDelegate(this, &cSoundManager::PumpChannels)));
    m_device.Resume();
    BindVolumeSetting(kMusicVolumeKey, this, &cSoundManager::GetMusicVolume, &cSoundManager::SetMusicVolume);
    BindVolumeSetting(kSoundVolumeKey, this, &cSoundManager::GetSoundVolume, &cSoundManager::SetSoundVolume);
    // Brings the list volume and the setting to the same whole percent, replacing the 1.0 above,
    // so that channels made later start at the configured volume.
    SetSoundVolumePercent(VolumePercent(m_soundVolume));
    SetMusicVolumePercent(VolumePercent(m_musicVolume));
    m_activationListener.Attach(MakeMemberDelegate(this, &cSoundManager::OnActivate));
    application.AddListener(m_activationListener);
}

cSoundManager::~cSoundManager()
{
    // Comes first because the step delegate points at this manager, and stays outside the lock
    // because a step in progress needs that lock to finish.
    m_device.Stop();
    UnbindVolumeSetting(kMusicVolumeKey);
    UnbindVolumeSetting(kSoundVolumeKey);
    // An application made after the manager is destroyed before it, and has taken its listeners along.
    if (cWin32Application* application = cWin32Application::Existing()) {
        application->RemoveListener(m_activationListener);
    }
    // Destroying a channel hands its buffer back to the device, so the lists are emptied while the
    // device still exists. The guard is released before the members are destroyed.
    cLockGuard guard(m_device.GetLock());
    m_musicChannels.clear();
    m_soundChannels.clear();
}

// Returns a borrowed pointer to a channel that is not started yet, or null when nothing was added.
// The list owns the channel, so the pointer ends with its removal; a caller that keeps a reference
// for longer should hold the id and use FindChannel.
cSoundChannel* cSoundManager::Play(const cResourcePtr<cSoundResource>& resource, bool music)
{
    if (!resource || resource->GetStream() == nullptr) {
        return nullptr;
    }
    cLockGuard guard(m_device.GetLock());
    std::unique_ptr<cSoundChannel> created = m_device.CreateChannel(resource->GetStream(), resource);
    if (created == nullptr) {
        return nullptr;
    }
    // Checked before any fade begins, so music already playing goes on when the new track gets no
    // buffer.
    if (!created->HasBuffer()) {
        LOG_WARNING("No sound buffer free for '%s'; the sound is dropped", resource->GetName().c_str());
        return nullptr;
    }
    cSoundChannel* channel = created.get();
    if (music) {
        // The older tracks are faded before the new one joins the list, or it would be faded out
        // with them.
        for (const auto& playing : m_musicChannels) {
            playing->FadeOut(kMusicFadeSeconds);
        }
        m_musicChannels.push_back(std::move(created));
        channel->SetLoop(true);
        channel->SetVolume(m_musicListVolume);
    } else {
        m_soundChannels.push_back(std::move(created));
        channel->SetVolume(m_soundListVolume);
    }
    channel->SetEnabled(true);
    return channel;
}

cSoundChannel* cSoundManager::FindChannel(SoundChannelId id)
{
    if (id == 0) {
        return nullptr;
    }
    cLockGuard guard(m_device.GetLock());
    for (const ChannelList* list : {&m_musicChannels, &m_soundChannels}) {
        for (const auto& channel : *list) {
            if (channel->GetId() == id) {
                return channel.get();
            }
        }
    }
    return nullptr;
}

void cSoundManager::PlayMusic(const cResourcePtr<cSoundResource>& resource)
{
    if (!resource) {
        return;
    }
    cLockGuard guard(m_device.GetLock());
    for (const auto& channel : m_musicChannels) {
        // The stream identifies the track, so asking again for music that is already playing
        // changes nothing. A channel that is fading out does not count as playing, and the track
        // then starts afresh on a new channel.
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
        // The newest track is enough, since Play already set the earlier ones fading when it was
        // added.
        m_musicChannels.back()->FadeOut(kMusicFadeSeconds);
    }
}

void cSoundManager::Update(float seconds)
{
    cLockGuard guard(m_device.GetLock());
    for (const auto& channel : m_musicChannels) {
        channel->Tick(seconds);
    }
    // Runs after the ticks so that music found ended just now goes in the same pass. Stopped
    // sounds stay in their list until StopChannel removes them.
    std::erase_if(m_musicChannels, [](const auto& channel) { return channel->IsStopped(); });
    for (const auto& channel : m_soundChannels) {
        channel->Tick(seconds);
    }
}

void cSoundManager::StopChannel(SoundChannelId id)
{
    cLockGuard guard(m_device.GetLock());
    // Searches the sounds alone, so the id of a music channel, like an unknown one, removes
    // nothing.
    std::erase_if(m_soundChannels, [id](const auto& channel) { return channel->GetId() == id; });
}

void cSoundManager::OnActivate(bool active)
{
    cLockGuard guard(m_device.GetLock());
    for (const ChannelList* list : {&m_musicChannels, &m_soundChannels}) {
        for (const auto& channel : *list) {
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
    // Truncates rather than rounds. The float nearest 0.57 lies just below it, so 57 percent
    // stored as a factor comes back as 56, which is why the setters skip an unchanged value.
    return static_cast<int>(static_cast<double>(volume) * 100.0);
}

void cSoundManager::ApplyVolumePercent(int percent, ChannelList& list, float& listVolume, float& setting)
{
    const float volume = static_cast<float>(percent) / 100.0f;
    cLockGuard guard(m_device.GetLock());
    // The list volume is what Play gives to new channels, and the setting is what the
    // configuration reads back; both change together with the channels already in the list.
    listVolume = volume;
    setting = volume;
    for (const auto& channel : list) {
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
    // A new value is cut to whole percent, so setting 0.579 stores 0.57.
    if (value != m_soundVolume) {
        SetSoundVolumePercent(VolumePercent(value));
    }
}

void cSoundManager::PumpChannels(cDirectSound* /*device*/)
{
    PumpChannelsAt(ClockSeconds());
}

void cSoundManager::PumpChannelsAt(double now)
{
    cLockGuard guard(m_device.GetLock());
    // A clock that steps back counts as no time, and a long pause counts as kMaxStepSeconds at
    // most, so a fade cannot jump to its end after a stall. The start time still moves to now, so
    // the time cut off is not made up later.
    const auto seconds = static_cast<float>(std::clamp(now - m_lastStepTime, 0.0, kMaxStepSeconds));
    m_lastStepTime = now;
    for (const ChannelList* list : {&m_musicChannels, &m_soundChannels}) {
        for (const auto& channel : *list) {
            channel->Update(seconds);
        }
    }
}
