#pragma once
// The sound device: the output, a pool of ready-made three-second stereo buffers lent to channels in rotation,
// and the sound thread that tops the channels up every 200 ms under the device lock.

#include "engine/foundation/core/critical_section.h"
#include "engine/foundation/core/delegate.h"
#include "engine/foundation/core/thread.h"
#include "engine/foundation/resources/resource_ptr.h"
#include "engine/platform/thread.h"
#include "engine/sound/sound_resource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::audio {
class Buffer;
class Device;
struct sPcmFormat;
} // namespace platform::audio

class cSoundChannel;
class cSoundStream;
struct sWaveFormat;

class cDirectSound : public cThread
{
public:
    static constexpr std::uint32_t kPoolSize = 40;
    static constexpr std::uint32_t kBufferSeconds = 3;
    static constexpr std::uint32_t kStepMilliseconds = 200;

    // Opens the sound output (the null output after UseNullOutput) and makes the pool; the thread is held
    // until Resume. Without an output the device stays uninitialised and every sound is silent.
    cDirectSound();
    // Takes the output (null: none).
    explicit cDirectSound(std::unique_ptr<platform::audio::Device> output);
    ~cDirectSound() override;

    // Devices made afterwards by the default constructor use the null output, whose cursors move only through
    // Advance (tests drive it).
    static void UseNullOutput(bool useNull);

    void OnStop() override;
    // One step: the step delegate under the lock, then a wait of 200 ms.
    bool Run() override;

    void Lock() { m_lock.Enter(); }
    void Unlock() { m_lock.Leave(); }
    cCriticalSection& GetLock() { return m_lock; }

    // Called with the device on every step, under the lock.
    void SetStepDelegate(const cDelegateRef<cDirectSound*>& step);

    bool IsInitialised() const { return m_initialised; }
    // A new channel with a new id for the stream (its identity) of the resource; null when the device is not
    // initialised. The channel may have no buffer when none could be had.
    std::unique_ptr<cSoundChannel> CreateChannel(cSoundStream* identity, const cResourcePtr<cSoundResource>& resource);

    // A buffer for the format: a pool buffer for 44.1 kHz 16-bit stereo (null when all are lent), otherwise one
    // made in the sound's own format, which the mixer converts.
    platform::audio::Buffer* GetBuffer(const sWaveFormat& format);
    void ReturnBuffer(platform::audio::Buffer* buffer);

    // Null when there is no output.
    platform::audio::Device* GetOutput() const { return m_output.get(); }

private:
    void Initialise(std::unique_ptr<platform::audio::Device> output);

    std::unique_ptr<platform::audio::Device> m_output;
    std::vector<std::unique_ptr<platform::audio::Buffer>> m_poolBuffers;
    std::uint32_t m_rotatingIndex = 0;
    std::vector<platform::audio::Buffer*> m_freeSlots;
    std::vector<std::unique_ptr<platform::audio::Buffer>> m_ownFormatBuffers;
    bool m_initialised = false;
    // The id of the newest channel, under the lock.
    std::uint64_t m_lastChannelId = 0;
    cDelegateRef<cDirectSound*> m_step;
    cCriticalSection m_lock;
    platform::AutoResetEvent m_wake;
};
