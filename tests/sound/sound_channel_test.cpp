/*
 * Checks how sound channels fill, play, fade and release the ring buffers that a cDirectSound
 * device lends them. The fixture runs on a null output device, so time passes in two separate
 * steps: Advance moves the output and its play cursor, then Update or Tick tells the channel how
 * many seconds went by. Tests about playback need both in that order, while the fade test uses
 * Update alone. Results are read from the ring's bytes, the play cursor, the mixed samples and the
 * channel's state. The application's active flag is shared state: SetUp turns it on because a
 * channel started without it is suspended.
 */
#include "engine/platform/audio.h"
#include "engine/sound/direct_sound.h"
#include "engine/sound/sound_channel.h"
#include "sound/sound_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace audio = platform::audio;
using namespace soundtest;

namespace {

// One step is 8820 frames, or 35280 bytes of 16-bit stereo, and matches the 0.2f passed to Update.
constexpr std::uint32_t kStepFrames = 44100 / 5; // 200 ms of output

// The bytes of the buffer's ring.
std::vector<std::uint8_t> RingBytes(audio::Buffer& buffer)
{
    // Locking the full size from offset 0 does not wrap, so the first span holds the whole ring.
    // Nothing is written, hence the zero sizes given to Unlock.
    audio::sLockedSpans spans;
    EXPECT_TRUE(buffer.Lock(0, buffer.Size(), spans));
    std::vector<std::uint8_t> bytes(spans.first, spans.first + spans.firstBytes);
    buffer.Unlock(0, 0);
    return bytes;
}

// The position is a byte offset into the ring, not a frame count.
std::uint32_t PlayCursor(const audio::Buffer& buffer)
{
    std::uint32_t play = 0;
    buffer.GetPosition(&play, nullptr);
    return play;
}

class SoundChannelTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSoundResource();
        SetApplicationActive(true);
    }
    void TearDown() override { SetApplicationActive(false); }

    std::unique_ptr<cSoundChannel> NewChannel(const cResourcePtr<cSoundResource>& resource)
    {
        return m_device.CreateChannel(resource->GetStream(), resource);
    }

    // The device is a fixture member and the channels are locals of the tests, so each channel is
    // destroyed before the device that lent its buffer.
    cDirectSound m_device{audio::Device::OpenNull()};
};

} // namespace

TEST(SoundVolume, LinearFactorToHundredthsOfADecibel)
{
    // Between 0.05 and 1 the result is (volume - 1) * 3000, so 0.5 gives -1500 and 0.57 gives
    // -1290. The 0.04 case falls to full silence at -10000, and volumes above 1 are held at 0.
    const std::pair<float, long> cases[] = {{0.0f, -10000}, {0.04f, -10000}, {0.05f, -2850}, {0.5f, -1500},
                                            {0.57f, -1290}, {1.0f, 0},       {1.5f, 0}};
    for (const auto& [volume, hundredths] : cases) {
        EXPECT_EQ(cSoundChannel::VolumeToHundredthsDb(volume), hundredths) << volume;
    }
}

TEST_F(SoundChannelTest, OneShotShorterThanTheRingStopsAfterItsLengthWithSilenceAfterIt)
{
    RegisteredSound sound("quarter_second", FixturePath("stereo_44k.wav"));
    auto resource = sound.Ptr();
    const std::vector<std::uint8_t> file = ReadBytes(FixturePath("stereo_44k.wav"));
    // The samples start after the 44-byte WAV header. The 44100 bytes left are 11025 stereo
    // frames, a quarter of a second.
    const std::vector<std::uint8_t> data(file.begin() + 44, file.end());
    ASSERT_EQ(data.size(), 44100u);

    std::unique_ptr<cSoundChannel> channel = NewChannel(resource);
    ASSERT_NE(channel, nullptr);
    ASSERT_TRUE(channel->HasBuffer());
    channel->Start(false);
    EXPECT_EQ(channel->GetState(), cSoundChannel::eState::Playing);
    const std::vector<std::uint8_t> ring = RingBytes(*channel->GetBuffer());
    // The ring holds three seconds: 3 * 44100 frames * 4 bytes. The sound fills the first 44100
    // bytes, and the rest must be zero or old data would be heard after its end.
    ASSERT_EQ(ring.size(), 529200u);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), ring.begin()));
    EXPECT_TRUE(std::all_of(ring.begin() + 44100, ring.end(), [](std::uint8_t b) { return b == 0; }));

    // 200 ms in, 0.25 s of sound: still playing; 400 ms in: stopped.
    std::vector<std::int16_t> mix(2 * kStepFrames);
    m_device.GetOutput()->Advance(kStepFrames, mix.data());
    channel->Update(0.2f);
    EXPECT_EQ(channel->GetState(), cSoundChannel::eState::Playing);
    m_device.GetOutput()->Advance(kStepFrames, mix.data());
    // The sound ended 11025 frames in; everything after is silence.
    EXPECT_TRUE(std::all_of(mix.begin() + 2 * (11025 - kStepFrames), mix.end(), [](std::int16_t s) { return s == 0; }));
    channel->Update(0.2f);
    EXPECT_TRUE(channel->IsStopped());
    EXPECT_FALSE(channel->IsBufferPlaying());
}

TEST_F(SoundChannelTest, LoopingSoundFillsTheRingWithRepeatsAndRefillsWhatWasPlayed)
{
    RegisteredSound sound("loop", FixturePath("stereo_44k.wav"));
    auto resource = sound.Ptr();
    const std::vector<std::uint8_t> file = ReadBytes(FixturePath("stereo_44k.wav"));
    const std::vector<std::uint8_t> data(file.begin() + 44, file.end());
    std::unique_ptr<cSoundChannel> channel = NewChannel(resource);
    channel->SetLoop(true);
    channel->Start(false);
    const std::vector<std::uint8_t> ring = RingBytes(*channel->GetBuffer());
    // The 44100 bytes of sound fit the ring exactly twelve times. The odd stride samples about 130
    // places and lands on different bytes of a frame, so a shifted repeat would show.
    for (std::size_t i = 0; i < ring.size(); i += 4093) {
        ASSERT_EQ(ring[i], data[i % data.size()]) << i;
    }
    // Three seconds of play later the channel still plays, the ring keeps its repeats.
    for (int step = 0; step < 15; ++step) {
        m_device.GetOutput()->Advance(kStepFrames);
        channel->Update(0.2f);
    }
    EXPECT_TRUE(channel->IsPlaying());
    const std::vector<std::uint8_t> later = RingBytes(*channel->GetBuffer());
    const std::uint32_t cursor = PlayCursor(*channel->GetBuffer());
    // The byte under the play cursor is the next one due: 3 s of sound played, 529200 bytes, so data[0].
    EXPECT_EQ(cursor, 0u);
    EXPECT_EQ(later[cursor + 1000], data[1000]);
}

TEST_F(SoundChannelTest, FadeOutReachesSilenceOnTime)
{
    RegisteredSound sound("fading", FixturePath("stereo_44k.wav"));
    auto resource = sound.Ptr();
    std::unique_ptr<cSoundChannel> channel = NewChannel(resource);
    channel->SetLoop(true);
    channel->Start(false);
    // Five updates reach 1.0 s, still short of 1.1, and the sixth passes it. The output is never
    // advanced, so the fade follows the time given to Update and not the play cursor.
    channel->FadeOut(1.1f);
    long previous = channel->GetBuffer()->Volume();
    for (int step = 1; step <= 5; ++step) {
        channel->Update(0.2f);
        EXPECT_EQ(channel->GetState(), cSoundChannel::eState::FadingOut) << step;
        EXPECT_LT(channel->GetBuffer()->Volume(), previous) << step;
        previous = channel->GetBuffer()->Volume();
    }
    channel->Update(0.2f);
    EXPECT_TRUE(channel->IsStopped());
    EXPECT_EQ(channel->GetBuffer()->Volume(), audio::kSilence);
}

TEST_F(SoundChannelTest, StartedWhileInactiveStaysSilentUntilResumed)
{
    RegisteredSound sound("inactive", FixturePath("stereo_44k.wav"));
    auto resource = sound.Ptr();
    SetApplicationActive(false);
    std::unique_ptr<cSoundChannel> channel = NewChannel(resource);
    channel->SetLoop(true);
    channel->Start(false);
    EXPECT_TRUE(channel->IsSuspended());
    EXPECT_FALSE(channel->IsBufferPlaying());
    // The samples start at 1, so the zeros found afterwards prove that the device wrote silence
    // and did not leave the array untouched.
    std::vector<std::int16_t> mix(2 * kStepFrames, 1);
    m_device.GetOutput()->Advance(kStepFrames, mix.data());
    EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](std::int16_t s) { return s == 0; }));
    EXPECT_EQ(PlayCursor(*channel->GetBuffer()), 0u);
    // Tick must not take a suspended channel for one that ended.
    channel->Tick(0.2f);
    EXPECT_FALSE(channel->IsStopped());

    // The application is still marked inactive here; Resume starts the buffer by itself.
    channel->Resume();
    EXPECT_TRUE(channel->IsPlaying());
    m_device.GetOutput()->Advance(kStepFrames, mix.data());
    // The cursor stood at 0 while suspended, so one step puts it at 35280 bytes and nothing of the
    // beginning is lost.
    EXPECT_EQ(PlayCursor(*channel->GetBuffer()), kStepFrames * 4);
    EXPECT_TRUE(std::any_of(mix.begin(), mix.end(), [](std::int16_t s) { return s != 0; }));
}

TEST_F(SoundChannelTest, MonoAndOtherRatesGetABufferInTheirOwnFormat)
{
    RegisteredSound sound("mono", FixturePath("mono_22k.wav"));
    auto resource = sound.Ptr();
    std::unique_ptr<cSoundChannel> channel = NewChannel(resource);
    ASSERT_TRUE(channel->HasBuffer());
    const audio::sPcmFormat& format = channel->GetBuffer()->Format();
    EXPECT_EQ(format.rate, 22050u);
    EXPECT_EQ(format.channels, 1);
    // Mono at 22050 Hz takes 44100 bytes a second, so the ring again lasts three seconds: its size
    // follows the format.
    EXPECT_EQ(channel->GetBuffer()->Size(), 3u * 44100u);
    // The format reference points into the channel's buffer and must not be used after this.
    channel.reset();

    sWaveFormat stereo22;
    stereo22.samplesPerSecond = 22050;
    audio::Buffer* own = m_device.GetBuffer(stereo22);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Format().rate, 22050u);
    m_device.ReturnBuffer(own);
}

TEST_F(SoundChannelTest, PoolLendsFortyBuffersAndTakesThemBack)
{
    const sWaveFormat stereo;
    std::vector<audio::Buffer*> lent;
    // Takes every buffer the pool has, so the next request must fail with null and not create
    // another one.
    for (std::uint32_t i = 0; i < cDirectSound::kPoolSize; ++i) {
        lent.push_back(m_device.GetBuffer(stereo));
        ASSERT_NE(lent.back(), nullptr) << i;
    }
    EXPECT_EQ(m_device.GetBuffer(stereo), nullptr);
    m_device.ReturnBuffer(lent[17]);
    // Buffer 17 is the one free entry at this point, so the same pointer has to come back. That
    // also leaves the pool empty again for the channel below.
    EXPECT_EQ(m_device.GetBuffer(stereo), lent[17]);

    // A channel that got no buffer does nothing, however it is driven.
    RegisteredSound sound("no_buffer", FixturePath("stereo_44k.wav"));
    auto resource = sound.Ptr();
    // With the pool empty the channel object is still made, just without a buffer, so callers test
    // HasBuffer and not the pointer alone.
    std::unique_ptr<cSoundChannel> channel = NewChannel(resource);
    EXPECT_FALSE(channel->HasBuffer());
    channel->SetVolume(0.5f);
    channel->Reset();
    channel->Start(true);
    channel->Update(0.2f);
    channel->Tick(0.2f);
    channel->Suspend();
    channel->Resume();
    EXPECT_FALSE(channel->IsPlaying());
    for (audio::Buffer* buffer : lent) {
        m_device.ReturnBuffer(buffer);
    }
}

TEST(DirectSound, WithoutAnOutputNoChannelIsMade)
{
    cDirectSound device{std::unique_ptr<audio::Device>()};
    EXPECT_FALSE(device.IsInitialised());
    // Without an output there is no channel object at all, unlike the empty pool, where one is
    // made without a buffer.
    EXPECT_EQ(device.CreateChannel(nullptr, cResourcePtr<cSoundResource>()), nullptr);
    EXPECT_EQ(device.GetBuffer(sWaveFormat{}), nullptr);
}
