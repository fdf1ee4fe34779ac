/*
 * Plays PCM buffers through one shared mixer, which is driven either by SDL's audio callback or by
 * explicit Advance calls on a null device. Device creates the mixer, and CreateBuffer builds a
 * buffer's state and registers it there; from then on the mixer reads the ring and moves the
 * cursor while Buffer's methods change the same state. The mixer's mutex guards whatever changes
 * after creation, whereas format and ring size stay fixed and are read without it. Ring data is
 * written in a Lock and Unlock pair that goes through a staging copy.
 */
#include "engine/platform/audio.h"

#include "engine/platform/audio_mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::audio {

namespace {

constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 192000;
constexpr std::uint32_t kMaxBufferBytes = 64u << 20;
// Output frames per SDL callback: about 23 ms, the granularity of the play cursor.
constexpr Uint16 kDeviceFrames = 1024;

long ClampVolume(long hundredthsDb)
{
    return std::clamp(hundredthsDb, kSilence, kFullVolume);
}

void AudioCallback(void* userdata, Uint8* stream, int length)
{
    auto* mixer = static_cast<Mixer*>(userdata);
    // Length is in bytes and a stereo 16-bit frame takes 4, so a 4096-byte request is 1024 frames.
    const auto frames = static_cast<std::uint32_t>(length) / (kOutputChannels * sizeof(std::int16_t));
    mixer->Mix(reinterpret_cast<std::int16_t*>(stream), frames);
}

} // namespace

float GainFromHundredthsDb(long hundredthsDb)
{
    const long volume = ClampVolume(hundredthsDb);
    // The formula below would still give 0.00001 at kSilence; returning exact 0 lets the mixer
    // skip the buffer altogether.
    if (volume <= kSilence) {
        return 0.0f;
    }
    // Dividing by 2000 turns hundredths of a decibel into an amplitude exponent: -2000, or -20 dB,
    // gives 10 to the power -1, a gain of 0.1.
    return static_cast<float>(std::pow(10.0, static_cast<double>(volume) / 2000.0));
}

bool sPcmFormat::IsValid() const
{
    return (channels == 1 || channels == 2) && (bits == 8 || bits == 16) && rate >= kMinRate && rate <= kMaxRate;
}

// ---- Buffer

Buffer::Buffer(std::shared_ptr<Mixer> mixer, std::unique_ptr<sBufferState> state)
    : m_mixer(std::move(mixer)), m_state(std::move(state))
{
    m_mixer->Add(m_state.get());
}

Buffer::~Buffer()
{
    // Remove waits for the mixer's mutex, so a mix in progress ends before m_state is freed and
    // later mixes no longer see the pointer.
    m_mixer->Remove(m_state.get());
}

const sPcmFormat& Buffer::Format() const
{
    return m_state->format;
}

std::uint32_t Buffer::Size() const
{
    return static_cast<std::uint32_t>(m_state->ring.size());
}

bool Buffer::Lock(std::uint32_t offset, std::uint32_t bytes, sLockedSpans& spans)
{
    spans = sLockedSpans{};
    sBufferState& s = *m_state;
    const auto size = static_cast<std::uint32_t>(s.ring.size());
    std::lock_guard<std::mutex> guard(m_mixer->mutex);
    if (s.locked || offset >= size || bytes > size) {
        return false;
    }
    // In a 1000-byte ring, offset 900 with 300 bytes gives a first span of 100 and a second of 200
    // that starts at the ring's beginning.
    const std::uint32_t first = std::min(bytes, size - offset);
    const std::uint32_t second = bytes - first;
    // The caller writes into this copy, so the mutex need not stay held between Lock and Unlock;
    // meanwhile the output keeps playing the ring's old bytes.
    s.staging.resize(bytes);
    std::memcpy(s.staging.data(), s.ring.data() + offset, first);
    std::memcpy(s.staging.data() + first, s.ring.data(), second);
    s.locked = true;
    s.lockOffset = offset;
    s.lockFirst = first;
    s.lockSecond = second;
    spans.first = s.staging.data();
    spans.firstBytes = first;
    if (second > 0) {
        spans.second = s.staging.data() + first;
        spans.secondBytes = second;
    }
    return true;
}

void Buffer::Unlock(std::uint32_t firstWritten, std::uint32_t secondWritten)
{
    sBufferState& s = *m_state;
    std::lock_guard<std::mutex> guard(m_mixer->mutex);
    if (!s.locked) {
        return;
    }
    const std::uint32_t first = std::min(firstWritten, s.lockFirst);
    const std::uint32_t second = std::min(secondWritten, s.lockSecond);
    std::memcpy(s.ring.data() + s.lockOffset, s.staging.data(), first);
    // The source offset is the span length fixed at Lock, not the possibly smaller count written,
    // because the second span's place in staging does not move when the first is only partly
    // filled.
    std::memcpy(s.ring.data(), s.staging.data() + s.lockFirst, second);
    s.locked = false;
}

void Buffer::Play(bool loop)
{
    std::lock_guard<std::mutex> guard(m_mixer->mutex);
    // Position and phase are left alone, so playing after Stop resumes at the same point; a
    // one-shot that ran out was already rewound by the mixer.
    m_state->playing = true;
    m_state->looping = loop;
}

void Buffer::Stop()
{
    std::lock_guard<std::mutex> guard(m_mixer->mutex);
    m_state->playing = false;
}

bool Buffer::IsPlaying() const
{
    std::lock_guard<std::mutex> guard(m_mixer->mutex);
    return m_state->playing;
}

void Buffer::SetPosition(std::uint32_t byteOffset)
{
    std::lock_guard<std::mutex> guard(m_mixer->mutex);
    // With 4-byte frames and a ring of 10 frames, offset 47 becomes frame 11 and wraps to frame 1.
    m_state->frame = (byteOffset / m_state->blockAlign) % m_state->frameCount;
    m_state->phase = 0;
}

void Buffer::GetPosition(std::uint32_t* play, std::uint32_t* write) const
{
    std::lock_guard<std::mutex> guard(m_mixer->mutex);
    const std::uint32_t position = m_state->frame * m_state->blockAlign;
    if (play != nullptr) {
        *play = position;
    }
    if (write != nullptr) {
        *write = position;
    }
}

void Buffer::SetVolume(long hundredthsDb)
{
    const long volume = ClampVolume(hundredthsDb);
    // The gain is computed before taking the mutex, so the power function does not hold up the
    // audio callback.
    const float gain = GainFromHundredthsDb(volume);
    std::lock_guard<std::mutex> guard(m_mixer->mutex);
    m_state->volume = volume;
    m_state->gain = gain;
}

long Buffer::Volume() const
{
    std::lock_guard<std::mutex> guard(m_mixer->mutex);
    return m_state->volume;
}

// ---- Device

struct Device::sBackend
{
    SDL_AudioDeviceID id = 0; // 0 for the null device
};

Device::Device(std::shared_ptr<Mixer> mixer, std::unique_ptr<sBackend> backend)
    : m_mixer(std::move(mixer)), m_backend(std::move(backend))
{}

Device::~Device()
{
    // A null device never initialised SDL audio, so it must not shut the subsystem down either.
    if (m_backend->id != 0) {
        // Closing waits for a running callback, so the mixer is idle afterwards.
        SDL_CloseAudioDevice(m_backend->id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::unique_ptr<Device> Device::Open(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto mixer = std::make_shared<Mixer>();
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kOutputRate);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(kOutputChannels);
    wanted.samples = kDeviceFrames;
    wanted.callback = AudioCallback;
    // SDL keeps this raw pointer. The mixer is heap-allocated, so its address survives the move
    // into Device, which closes the SDL device before letting go of the mixer.
    wanted.userdata = mixer.get();
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts our 44.1 kHz stereo to whatever the hardware takes.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id == 0) {
        // The message is copied before the subsystem shuts down, and the quit balances the
        // successful init above.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    auto backend = std::make_unique<sBackend>();
    backend->id = id;
    std::unique_ptr<Device> device(new Device(std::move(mixer), std::move(backend)));
    // SDL opens devices paused; callbacks start here, once the Device owns both the mixer and the
    // id.
    SDL_PauseAudioDevice(id, 0);
    return device;
}

std::unique_ptr<Device> Device::OpenNull()
{
    return std::unique_ptr<Device>(new Device(std::make_shared<Mixer>(), std::make_unique<sBackend>()));
}

std::unique_ptr<Buffer> Device::CreateBuffer(const sPcmFormat& format, std::uint32_t bytes)
{
    // The format check has to come first: a valid format has a frame size of 1 to 4 bytes, which
    // makes the division below legal.
    if (!format.IsValid() || bytes > kMaxBufferBytes) {
        return nullptr;
    }
    auto state = std::make_unique<sBufferState>();
    state->format = format;
    state->blockAlign = format.BlockAlign();
    // Leftover bytes are dropped: 10 bytes of 16-bit stereo make 2 frames and a ring of 8 bytes.
    state->frameCount = bytes / state->blockAlign;
    if (state->frameCount == 0) {
        return nullptr;
    }
    // Silence is 0x80 for unsigned 8-bit samples.
    state->ring.assign(static_cast<std::size_t>(state->frameCount) * state->blockAlign, format.bits == 8 ? 0x80 : 0);
    // Source frames per output frame in 32.32 fixed point: 22050 Hz gives 2147483648, exactly half
    // a frame.
    state->step = (static_cast<std::uint64_t>(format.rate) << 32) / kOutputRate;
    return std::unique_ptr<Buffer>(new Buffer(m_mixer, std::move(state)));
}

bool Device::IsNull() const
{
    return m_backend->id == 0;
}

bool Device::Advance(std::uint32_t frames, std::int16_t* out)
{
    if (!IsNull()) {
        return false;
    }
    // The mix runs on the caller's thread, as no SDL callback exists for a null device.
    m_mixer->Mix(out, frames);
    return true;
}

} // namespace platform::audio
