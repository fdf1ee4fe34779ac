/*
 * Owns the output device and lends its buffers to sound streams. Buffers of the common format come
 * from a pool filled at start, others are created on request and destroyed on return. A thread
 * calls the step delegate at intervals; one lock covers the delegate, the buffer lists and the
 * channel ids. Without a device the object stays uninitialised and hands out neither channels nor
 * buffers.
 */
#include "engine/sound/direct_sound.h"

#include "engine/foundation/core/log.h"
#include "engine/platform/audio.h"
#include "engine/sound/sound_channel.h"
#include "engine/sound/sound_stream.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace audio = platform::audio;

namespace {

std::atomic<bool> g_useNullOutput{false};

// 44100 samples a second, stereo, 16 bits; a request must match all three to be served from the
// pool.
constexpr audio::sPcmFormat kPoolFormat{44100, 2, 16};

std::unique_ptr<audio::Device> OpenOutput()
{
    if (g_useNullOutput.load()) {
        return audio::Device::OpenNull();
    }
    std::string error;
    auto output = audio::Device::Open(error);
    if (!output) {
        LOG_ERROR("Sound manager initialize failed... (%s)", error.c_str());
    }
    return output;
}

} // namespace

cDirectSound::cDirectSound()
{
    Initialise(OpenOutput());
}

cDirectSound::cDirectSound(std::unique_ptr<audio::Device> output)
{
    Initialise(std::move(output));
}

cDirectSound::~cDirectSound()
{
    // The step uses our members, so the thread must be gone before they are.
    Stop();
    cLockGuard guard(m_lock);
    // The free slots are plain pointers into the pool buffers, so they go first. The device, a
    // member, outlives this body and so all the buffers made from it.
    m_step.Reset();
    m_ownFormatBuffers.clear();
    m_freeSlots.clear();
    m_poolBuffers.clear();
}

void cDirectSound::UseNullOutput(bool useNull)
{
    // Read when a default-constructed object opens its output, so it has to be set before that; an
    // open device is not changed.
    g_useNullOutput.store(useNull);
}

void cDirectSound::Initialise(std::unique_ptr<audio::Device> output)
{
    m_initialised = false;
    m_output = std::move(output);
    if (!m_output) {
        return;
    }
    // One second of the pool format takes 44100 * 2 * 2 = 176400 bytes.
    const std::uint32_t bytes = kBufferSeconds * kPoolFormat.BytesPerSecond();
    for (std::uint32_t i = 0; i < kPoolSize; ++i) {
        // A buffer that cannot be made is simply never lent: its slot stays empty.
        std::unique_ptr<audio::Buffer> buffer = m_output->CreateBuffer(kPoolFormat, bytes);
        // The slot only lends the buffer; m_poolBuffers keeps the ownership for as long as the
        // object lives.
        m_freeSlots.push_back(buffer.get());
        m_poolBuffers.push_back(std::move(buffer));
    }
    m_initialised = true;
    m_rotatingIndex = 0;
}

void cDirectSound::OnStop()
{
    // Ends the pause in Run early, so that stopping need not wait out a whole step interval.
    m_wake.Set();
}

bool cDirectSound::Run()
{
    {
        // The inner scope gives the lock back before the pause; otherwise callers wanting a buffer
        // would be held up for the whole interval.
        cLockGuard guard(m_lock);
        InvokeDelegate(m_step, this);
    }
    if (!IsStopRequested()) {
        m_wake.Wait(static_cast<int>(kStepMilliseconds));
    }
    return true;
}

void cDirectSound::SetStepDelegate(const cDelegateRef<cDirectSound*>& step)
{
    cLockGuard guard(m_lock);
    m_step = step;
}

std::unique_ptr<cSoundChannel> cDirectSound::CreateChannel(cSoundStream* identity,
                                                           const cResourcePtr<cSoundResource>& resource)
{
    if (!m_initialised) {
        return nullptr;
    }
    cLockGuard guard(m_lock);
    // The id is raised under the lock, so two threads creating channels cannot get the same one.
    return std::make_unique<cSoundChannel>(*this, ++m_lastChannelId, identity, resource);
}

audio::Buffer* cDirectSound::GetBuffer(const sWaveFormat& format)
{
    cLockGuard guard(m_lock);
    if (!m_initialised) {
        return nullptr;
    }
    const audio::sPcmFormat wanted{format.samplesPerSecond, format.channels, format.bitsPerSample};
    if (wanted.rate == kPoolFormat.rate && wanted.channels == kPoolFormat.channels && wanted.bits == kPoolFormat.bits) {
        const auto count = static_cast<std::uint32_t>(m_freeSlots.size());
        for (std::uint32_t looked = 0; looked < count; ++looked) {
            // The search goes on from the slot lent last, so a buffer just returned is not the
            // first to be reused. With index 2 and slot 3 lent out, slot 4 is tried next. An empty
            // list skips the loop and the division.
            m_rotatingIndex = (m_rotatingIndex + 1) % count;
            audio::Buffer*& slot = m_freeSlots[m_rotatingIndex];
            if (slot != nullptr) {
                audio::Buffer* buffer = slot;
                // An empty slot marks the buffer as lent until ReturnBuffer fills one again.
                slot = nullptr;
                buffer->SetPosition(0);
                return buffer;
            }
        }
        // With the whole pool lent out the caller gets null; no extra buffer of this format is
        // made.
        return nullptr;
    }
    std::unique_ptr<audio::Buffer> own = m_output->CreateBuffer(wanted, kBufferSeconds * wanted.BytesPerSecond());
    if (!own) {
        return nullptr;
    }
    m_ownFormatBuffers.push_back(std::move(own));
    return m_ownFormatBuffers.back().get();
}

void cDirectSound::ReturnBuffer(audio::Buffer* buffer)
{
    if (buffer == nullptr) {
        return;
    }
    cLockGuard guard(m_lock);
    // Stopped before it is destroyed or offered again, so that it does not play on without a user.
    buffer->Stop();
    auto own = std::find_if(m_ownFormatBuffers.begin(), m_ownFormatBuffers.end(),
                            [buffer](const auto& held) { return held.get() == buffer; });
    if (own != m_ownFormatBuffers.end()) {
        // This destroys the buffer, so the caller's pointer must not be used after the return.
        m_ownFormatBuffers.erase(own);
        return;
    }
    // Any empty slot will do: with slots 1 and 4 lent, the buffer from slot 4 goes back into slot
    // 1. The ownership list does not depend on the slot order.
    auto empty = std::find(m_freeSlots.begin(), m_freeSlots.end(), nullptr);
    if (empty != m_freeSlots.end()) {
        *empty = buffer;
    }
}
