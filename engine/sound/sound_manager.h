#pragma once
// The sound system's front: the device and its thread, the music and sound channel lists, music cross-fades,
// the music and sound volumes, the per-frame drive of the channels and the pause while the application is
// inactive. Music starts only here; effects go through the sound player.

#include "engine/foundation/core/singleton.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/sound/direct_sound.h"
#include "engine/sound/sound_channel.h"
#include "engine/sound/sound_resource.h"

#include <memory>
#include <vector>

// The manager owns every channel. Others name a channel by its id and reach it through FindChannel, under the
// device lock, so that nothing outside holds a channel past its end.
class cSoundManager : public Singletone<cSoundManager>
{
public:
    static constexpr float kMusicFadeSeconds = 1.1f;
    // The longest time one thread step advances fades by, so that a stall does not jump a fade.
    static constexpr double kMaxStepSeconds = 0.3;

    using ChannelList = std::vector<std::unique_ptr<cSoundChannel>>;

    cSoundManager();
    ~cSoundManager() override;

    // A new channel in the music or the sound list, not started; null when the resource has no stream, there
    // is no device, or no buffer is free (the sound is then dropped with a log line). The manager owns the
    // channel: keep its id, and the pointer only while holding the device lock.
    cSoundChannel* Play(const cResourcePtr<cSoundResource>& resource, bool music);
    // The channel of the id in either list; null for 0 and once the channel has ended and been deleted. The
    // pointer is good while the caller holds the device lock.
    cSoundChannel* FindChannel(SoundChannelId id);
    // Cross-fades to the music, looped; the music that already plays is left alone.
    void PlayMusic(const cResourcePtr<cSoundResource>& resource);
    // Fades out the newest music channel.
    void FadeOutMusic();
    // Every frame from the game's update (and with 0 from its idle update).
    void Update(float seconds);
    // Deletes the channel of the id when it is in the sound list; any other id is ignored.
    void StopChannel(SoundChannelId id);
    // The application's activation listener: pauses and resumes every channel.
    void OnActivate(bool active);

    void SetMusicVolumePercent(int percent);
    void SetSoundVolumePercent(int percent);
    // The music_volume and sound_volume settings.
    void GetMusicVolume(float& value);
    void SetMusicVolume(float value);
    void GetSoundVolume(float& value);
    void SetSoundVolume(float value);

    // The sound thread's step (under the device lock): every channel advances by the time since the previous
    // step, at most kMaxStepSeconds.
    void PumpChannels(cDirectSound* device);
    // The step at a given time (seconds of cWin32Application::GetTime).
    void PumpChannelsAt(double now);

    cDirectSound& GetDevice() { return m_device; }
    const ChannelList& GetMusicChannels() const { return m_musicChannels; }
    const ChannelList& GetSoundChannels() const { return m_soundChannels; }
    float GetMusicListVolume() const { return m_musicListVolume; }
    float GetSoundListVolume() const { return m_soundListVolume; }

    // Whole percent of a volume, truncated toward zero.
    static int VolumePercent(float volume);

private:
    // Sets the list's volume and the setting to percent / 100 and applies it to the list's channels.
    void ApplyVolumePercent(int percent, ChannelList& list, float& listVolume, float& setting);

    double m_lastStepTime = 0.0;
    // Before the lists, so that it outlives the channels, which use it.
    cDirectSound m_device;
    ChannelList m_soundChannels;
    ChannelList m_musicChannels;
    float m_soundListVolume = 1.0f;
    float m_musicListVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_soundVolume = 1.0f;
    cDelegateRef<bool> m_activationListener;
};
