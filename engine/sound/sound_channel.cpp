/*
 * Plays one stream through one device buffer used as a ring, with fades, suspension and detection
 * of the end. Start rewinds the stream, fills the ring through Update and Refill and sets the
 * buffer going; from then on each Update moves the fade along and refills the part the play cursor
 * has freed. Running byte counts of what was delivered and played decide when a one-shot has run
 * out. That or a finished fade-out leads to Stopped, where Update does nothing more. Start calls
 * Update with the device lock held, so the lock must let its holder enter again.
 */
#include "engine/sound/sound_channel.h"

#include "engine/foundation/app/win32_application.h"
#include "engine/platform/audio.h"
#include "engine/sound/direct_sound.h"
#include "engine/sound/sound_resource.h"

#include <algorithm>
#include <cstring>

namespace audio = platform::audio;

cSoundChannel::cSoundChannel(cDirectSound& device, SoundChannelId id, cSoundStream* identity,
                             const cResourcePtr<cSoundResource>& resource)
    : m_device(device), m_id(id), m_resource(resource), m_identity(identity)
{
    // The stream is borrowed from the resource, so m_resource has to be held for as long as the
    // channel reads. Without a stream no buffer is asked for, and the later operations check for
    // null.
    m_stream = m_resource ? m_resource->GetStream() : nullptr;
    if (m_stream != nullptr) {
        m_buffer = m_device.GetBuffer(*m_stream->GetFormat());
    }
    if (m_buffer != nullptr) {
        m_bufferLength = m_buffer->Size();
    }
}

cSoundChannel::~cSoundChannel()
{
    cLockGuard guard(m_device.GetLock());
    m_device.ReturnBuffer(m_buffer);
    m_buffer = nullptr;
    m_resource.Reset();
}

void cSoundChannel::SetLoop(bool loop)
{
    cLockGuard guard(m_device.GetLock());
    m_cursor.loop = loop;
}

void cSoundChannel::Reset()
{
    cLockGuard guard(m_device.GetLock());
    if (m_stream != nullptr) {
        m_stream->Rewind(m_cursor);
    }
    if (m_buffer != nullptr) {
        m_buffer->Stop();
    }
    m_queued = 0;
    m_lastPlayPosition = 0;
}

void cSoundChannel::Start(bool fadeIn)
{
    cLockGuard guard(m_device.GetLock());
    if (m_buffer == nullptr || m_stream == nullptr) {
        return;
    }
    m_stream->Rewind(m_cursor);
    m_buffer->Stop();
    m_buffer->SetPosition(0);
    m_queued = 0;
    m_lastPlayPosition = 0;
    m_played = 0;
    m_delivered = 0;
    // With m_queued at zero Refill writes the whole ring from offset 0, so the position and
    // counters must be reset before this call, and the data is in place before Play.
    Update(0.0f);
    if (m_cursor.loop && fadeIn) {
        ApplyVolume(0.0f);
        m_fadeLeft = kFadeSeconds;
        m_fadeLength = kFadeSeconds;
        m_state = eState::FadingIn;
    } else {
        ApplyVolume(m_volume);
        m_state = eState::Playing;
    }
    m_buffer->Play(true);
    m_suspended = false;
    // Setting m_suspended keeps Tick from taking the stopped buffer for a finished sound, and lets
    // Resume start it later.
    if (!cWin32Application::Instance().IsActive()) {
        m_buffer->Stop();
        m_suspended = true;
    }
}

void cSoundChannel::FadeOut(float seconds)
{
    cLockGuard guard(m_device.GetLock());
    m_state = eState::FadingOut;
    m_fadeLeft = seconds;
    m_fadeLength = seconds;
}

void cSoundChannel::SetVolume(float volume)
{
    cLockGuard guard(m_device.GetLock());
    m_volume = volume;
    ApplyVolume(volume);
}

void cSoundChannel::Update(float seconds)
{
    cLockGuard guard(m_device.GetLock());
    m_fadeLeft -= seconds;
    switch (m_state) {
    case eState::New:
    case eState::Playing:
        Refill();
        break;
    case eState::FadingIn:
        // Rises linearly to m_volume: with 0.275 s left of 1.1 and a volume of 0.8, the factor is
        // 0.825 * 0.8 / 1.1 = 0.6.
        ApplyVolume(std::clamp((kFadeSeconds - m_fadeLeft) * m_volume / kFadeSeconds, 0.0f, 1.0f));
        // The state changes before Refill, because Refill may set Stopped at the end of the stream
        // and that must not be overwritten.
        if (m_fadeLeft <= 0.0f) {
            m_state = eState::Playing;
        }
        Refill();
        break;
    case eState::FadingOut:
        // A fade of no length is silent at once.
        ApplyVolume(m_fadeLength > 0.0f ? std::clamp(m_fadeLeft * m_volume / m_fadeLength, 0.0f, 1.0f) : 0.0f);
        if (m_fadeLeft <= 0.0f) {
            m_state = eState::Stopped;
            if (m_buffer != nullptr) {
                m_buffer->Stop();
            }
        }
        Refill();
        break;
    case eState::Stopped:
        break;
    }
}

void cSoundChannel::Tick(float /*seconds*/)
{
    cLockGuard guard(m_device.GetLock());
    // A suspended channel also has a stopped buffer, so m_suspended tells a pause from an end.
    if (m_state == eState::Playing && !IsBufferPlaying() && !m_suspended) {
        m_state = eState::Stopped;
        if (m_buffer != nullptr) {
            m_buffer->Stop();
        }
    }
}

void cSoundChannel::Suspend()
{
    cLockGuard guard(m_device.GetLock());
    if (!m_suspended) {
        if (m_buffer != nullptr) {
            m_buffer->Stop();
        }
        m_suspended = true;
    }
}

void cSoundChannel::Resume()
{
    cLockGuard guard(m_device.GetLock());
    if (m_suspended) {
        if (m_buffer != nullptr) {
            m_buffer->Play(true);
        }
        m_suspended = false;
    }
}

bool cSoundChannel::IsPlaying() const
{
    return m_state == eState::Playing && IsBufferPlaying();
}

bool cSoundChannel::IsBufferPlaying() const
{
    return m_buffer != nullptr && m_buffer->IsPlaying();
}

long cSoundChannel::VolumeToHundredthsDb(float volume)
{
    // Written as a negation so that NaN also counts as silence. Above the threshold 0.5 gives
    // -1500, and factors over 1 are held at 0.
    if (!(volume >= 0.05f)) {
        return audio::kSilence;
    }
    // In float, so that 0.05 gives exactly -2850.
    const float hundredths = 3000.0f * volume - 3000.0f;
    return static_cast<long>(std::clamp(hundredths, static_cast<float>(audio::kSilence), 0.0f));
}

void cSoundChannel::ApplyVolume(float volume)
{
    if (m_buffer != nullptr) {
        m_buffer->SetVolume(VolumeToHundredthsDb(volume));
    }
}

void cSoundChannel::WriteSilence(std::uint32_t offset, std::uint32_t bytes)
{
    audio::sLockedSpans spans;
    if (bytes == 0 || !m_buffer->Lock(offset, bytes, spans)) {
        return;
    }
    // 8-bit PCM is unsigned with its midpoint at 0x80; 16-bit samples are signed and rest at 0.
    const int silence = m_buffer->Format().bits == 8 ? 0x80 : 0;
    std::memset(spans.first, silence, spans.firstBytes);
    if (spans.second != nullptr) {
        std::memset(spans.second, silence, spans.secondBytes);
    }
    m_buffer->Unlock(spans.firstBytes, spans.secondBytes);
}

void cSoundChannel::Refill()
{
    if (m_buffer == nullptr || m_stream == nullptr || m_bufferLength == 0) {
        return;
    }
    std::uint32_t playCursor = 0;
    m_buffer->GetPosition(&playCursor, nullptr);
    std::uint32_t n = 0;
    if (m_queued == 0) {
        n = m_bufferLength;
        m_played = 0;
    } else {
        // Adding the length first keeps the unsigned difference right across the wrap: in a ring
        // of 529200 bytes, going from 520000 to 10000 gives 19200. Whole laps are invisible here,
        // so refills must come less than one buffer length apart.
        n = (playCursor + m_bufferLength - m_lastPlayPosition) % m_bufferLength;
        m_played += n;
    }
    m_queued = m_queued > n ? m_queued - n : 0;
    std::uint32_t writeOffset = m_lastPlayPosition;
    if (!m_cursor.endReached && n > 0) {
        audio::sLockedSpans spans;
        if (m_buffer->Lock(writeOffset, n, spans)) {
            const std::uint32_t first = m_stream->Read(m_cursor, spans.first, spans.firstBytes);
            std::uint32_t second = 0;
            // The second span is the part after the wrap. It is read only when the first was
            // filled completely, otherwise a gap of old data would lie between the two.
            if (spans.second != nullptr && first == spans.firstBytes && !m_cursor.endReached) {
                second = m_stream->Read(m_cursor, spans.second, spans.secondBytes);
            }
            m_buffer->Unlock(first, second);
            const std::uint32_t written = first + second;
            m_queued += written;
            m_delivered += written;
            writeOffset = (writeOffset + written) % m_bufferLength;
            n -= written;
        }
    }
    // Whatever the stream did not fill still holds audio from the previous lap, which would be
    // heard again.
    WriteSilence(writeOffset, n);
    // Reaching the end of the stream is not enough, as its last bytes are still waiting in the
    // ring. A one-shot of 1000 bytes is delivered in the first fill and stops at the first refill
    // that finds at least 1000 bytes played.
    if (m_cursor.endReached && m_played >= m_delivered) {
        m_state = eState::Stopped;
        m_buffer->Stop();
    }
    m_lastPlayPosition = playCursor;
}
