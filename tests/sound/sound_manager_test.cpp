#include "engine/foundation/config/config.h"
#include "engine/platform/audio.h"
#include "engine/platform/clock.h"
#include "engine/sound/sound_channel.h"
#include "engine/sound/sound_manager.h"
#include "engine/sound/sound_player.h"
#include "sound/sound_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace audio = platform::audio;
using namespace soundtest;

namespace {

constexpr std::uint32_t kStepFrames = 44100 / 5; // one 200 ms step

// The manager on the null output, with its thread stopped: the tests drive the steps and the clock.
class SoundManagerTest : public testing::Test
{
protected:
    static cSoundManager& Manager()
    {
        static cSoundManager* manager = [] {
            cWin32Application::Instance();
            cDirectSound::UseNullOutput(true);
            cSoundManager* created = &cSoundManager::Instance();
            created->GetDevice().Stop();
            return created;
        }();
        return *manager;
    }

    void SetUp() override
    {
        Manager();
        SetApplicationActive(true);
        Manager().PumpChannelsAt(m_now);
    }
    void TearDown() override
    {
        cSoundPlayer::Instance().Clear();
        for (const auto& channel : Manager().GetMusicChannels()) {
            channel->FadeOut(0.0f);
        }
        Step();
        Manager().Update(0.0f);
        EXPECT_TRUE(Manager().GetMusicChannels().empty());
        EXPECT_TRUE(Manager().GetSoundChannels().empty());
        SetApplicationActive(false);
    }

    // One 200 ms step: the output plays it, the sound thread's step follows, then the game's frame.
    void Step()
    {
        Manager().GetDevice().GetOutput()->Advance(kStepFrames);
        m_now += 0.2;
        Manager().PumpChannelsAt(m_now);
        Manager().Update(0.2f);
    }

    // The handle's channel, while the manager still has it.
    static cSoundChannel* ChannelOf(const sSoundHandle* handle) { return Manager().FindChannel(handle->channelId); }

    // A sound that lives until after TearDown, when no channel holds it any more.
    cResourcePtr<cSoundResource> Sound(const std::string& name, const std::string& path)
    {
        m_sounds.push_back(std::make_unique<RegisteredSound>(name, path));
        return m_sounds.back()->Ptr();
    }

    double m_now = 1000.0;
    std::vector<std::unique_ptr<RegisteredSound>> m_sounds;
};

} // namespace

TEST_F(SoundManagerTest, PlayMusicLeavesThePlayingTrackAloneButRestartsOneStillFadingIn)
{
    auto music = Sound("track_a", FixturePath("short.ogg"));
    Manager().PlayMusic(music);
    ASSERT_EQ(Manager().GetMusicChannels().size(), 1u);
    cSoundChannel* first = Manager().GetMusicChannels()[0].get();
    EXPECT_EQ(first->GetState(), cSoundChannel::eState::FadingIn);

    // While it still fades in, the same track starts again and the first channel fades out.
    Manager().PlayMusic(music);
    ASSERT_EQ(Manager().GetMusicChannels().size(), 2u);
    EXPECT_EQ(first->GetState(), cSoundChannel::eState::FadingOut);
    cSoundChannel* second = Manager().GetMusicChannels()[1].get();
    EXPECT_EQ(second->GetState(), cSoundChannel::eState::FadingIn);

    // 1.2 s later the first is gone and the second plays; asking for it again changes nothing.
    for (int step = 0; step < 6; ++step) {
        Step();
    }
    ASSERT_EQ(Manager().GetMusicChannels().size(), 1u);
    EXPECT_EQ(Manager().GetMusicChannels()[0].get(), second);
    EXPECT_TRUE(second->IsPlaying());
    Manager().PlayMusic(music);
    ASSERT_EQ(Manager().GetMusicChannels().size(), 1u);
    EXPECT_TRUE(second->IsPlaying());
}

TEST_F(SoundManagerTest, MusicFadeOfOnePointOneSecondsEndsOnTimeAtTheThreadsPace)
{
    auto music = Sound("track_a", FixturePath("short.ogg"));
    Manager().PlayMusic(music);
    for (int step = 0; step < 6; ++step) {
        Step();
    }
    cSoundChannel* channel = Manager().GetMusicChannels().at(0).get();
    ASSERT_TRUE(channel->IsPlaying());
    EXPECT_EQ(channel->GetBuffer()->Volume(), audio::kFullVolume);

    Manager().FadeOutMusic();
    for (int step = 1; step <= 5; ++step) {
        Step();
        ASSERT_EQ(Manager().GetMusicChannels().size(), 1u) << step;
        EXPECT_GT(channel->GetBuffer()->Volume(), audio::kSilence) << step;
    }
    Step();
    EXPECT_TRUE(Manager().GetMusicChannels().empty());
}

TEST_F(SoundManagerTest, VolumeSettingsApplyWholePercents)
{
    auto music = Sound("track_a", FixturePath("short.ogg"));
    Manager().PlayMusic(music);
    cSoundChannel* channel = Manager().GetMusicChannels().at(0).get();

    Manager().SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(channel->GetVolume(), 0.5f);
    EXPECT_FLOAT_EQ(Manager().GetMusicListVolume(), 0.5f);
    EXPECT_EQ(cConfig::Instance().GetValue("music_volume"), "0.500000");
    // The same value again is no change: a volume set on the channel meanwhile stays.
    channel->SetVolume(0.3f);
    Manager().SetMusicVolume(0.5f);
    EXPECT_FLOAT_EQ(channel->GetVolume(), 0.3f);

    Manager().SetSoundVolume(0.57f);
    float value = 0.0f;
    Manager().GetSoundVolume(value);
    EXPECT_FLOAT_EQ(value, 0.56f);
    EXPECT_EQ(cConfig::Instance().GetValue("sound_volume"), "0.560000");

    // The configuration reaches the bound setting, as the options window sets it.
    cConfig::Instance().SetValue("music_volume", "0.25");
    EXPECT_FLOAT_EQ(channel->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Manager().GetMusicListVolume(), 0.25f);

    Manager().SetMusicVolume(1.0f);
    Manager().SetSoundVolume(1.0f);
}

TEST_F(SoundManagerTest, PlayerKeepsStoppedSoundsUntilTheNextFrameAndFadingOutIsNotPlaying)
{
    auto sound = Sound("effect", FixturePath("stereo_44k.wav"));
    cSoundPlayer& player = cSoundPlayer::Instance();
    EXPECT_EQ(player.Play(cResourcePtr<cSoundResource>(), false, false), nullptr);
    sSoundHandle* handle = player.Play(sound, true, true);
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(ChannelOf(handle), nullptr);
    EXPECT_NEAR(sound->GetStream()->GetDuration(), 0.25f, 0.001f);
    EXPECT_TRUE(player.HasSound(sound));
    EXPECT_TRUE(player.IsPlaying(sound));

    ChannelOf(handle)->FadeOut(1.1f);
    EXPECT_FALSE(player.IsPlaying(sound));

    player.StopSound(sound);
    EXPECT_TRUE(player.HasSound(sound));
    player.Update();
    EXPECT_FALSE(player.HasSound(sound));
    EXPECT_TRUE(Manager().GetSoundChannels().empty());
}

TEST_F(SoundManagerTest, LoopingEffectSurvivesDeactivationAndAChannelStartedInactiveWaitsForActivation)
{
    auto sound = Sound("effect", FixturePath("stereo_44k.wav"));
    cSoundPlayer& player = cSoundPlayer::Instance();
    sSoundHandle* looping = player.Play(sound, true, false);
    ASSERT_NE(ChannelOf(looping), nullptr);

    SetApplicationActive(false);
    Manager().OnActivate(false);
    sSoundHandle* late = player.Play(sound, true, false);
    ASSERT_NE(ChannelOf(late), nullptr);
    EXPECT_TRUE(ChannelOf(late)->IsSuspended());
    for (int step = 0; step < 3; ++step) {
        Step();
        player.Update();
    }
    EXPECT_EQ(Manager().GetSoundChannels().size(), 2u);
    EXPECT_FALSE(player.IsPlaying(sound));
    std::uint32_t cursor = 1;
    ChannelOf(late)->GetBuffer()->GetPosition(&cursor, nullptr);
    EXPECT_EQ(cursor, 0u);

    SetApplicationActive(true);
    Manager().OnActivate(true);
    EXPECT_TRUE(ChannelOf(looping)->IsPlaying());
    EXPECT_TRUE(ChannelOf(late)->IsPlaying());
    Step();
    ChannelOf(late)->GetBuffer()->GetPosition(&cursor, nullptr);
    EXPECT_EQ(cursor, kStepFrames * 4);
}

TEST_F(SoundManagerTest, HandleWhoseChannelEndedAndWasDeletedFindsNothingAndLeavesNewerChannelsAlone)
{
    auto once = Sound("reaped_once", FixturePath("stereo_44k.wav"));
    auto other = Sound("reaped_other", FixturePath("stereo_44k.wav"));
    cSoundPlayer& player = cSoundPlayer::Instance();
    sSoundHandle* handle = player.Play(once, false, false);
    const SoundChannelId ended = handle->channelId;
    ASSERT_NE(ChannelOf(handle), nullptr);

    // The 0.25 s sound ends within two steps, and the manager deletes its channel before the player reaps.
    Step();
    Step();
    ASSERT_TRUE(ChannelOf(handle)->IsStopped());
    Manager().StopChannel(ended);
    EXPECT_EQ(handle->channelId, ended);
    EXPECT_EQ(ChannelOf(handle), nullptr);

    // A channel made afterwards, wherever it lies in memory, has an id of its own that the old handle
    // does not reach.
    sSoundHandle* newer = player.Play(other, true, false);
    ASSERT_NE(ChannelOf(newer), nullptr);
    EXPECT_NE(newer->channelId, ended);
    handle->SetLoop(true);
    EXPECT_FALSE(player.IsPlaying(once));
    handle->Stop();
    EXPECT_TRUE(player.HasSound(once));
    EXPECT_TRUE(player.IsPlaying(other));
    player.Update();
    EXPECT_FALSE(player.HasSound(once));
    EXPECT_TRUE(player.HasSound(other));
    EXPECT_EQ(Manager().GetSoundChannels().size(), 1u);
}

TEST_F(SoundManagerTest, DestroyedPlayerStopsItsChannelsAndALaterClearFindsNothing)
{
    auto sound = Sound("outlived", FixturePath("stereo_44k.wav"));
    cSoundPlayer* player = &cSoundPlayer::Instance();
    player->Play(sound, true, false);
    ASSERT_EQ(Manager().GetSoundChannels().size(), 1u);
    delete player;
    EXPECT_EQ(cSoundPlayer::Existing(), nullptr);
    EXPECT_TRUE(Manager().GetSoundChannels().empty());
    cSoundPlayer::Instance().Clear();
    EXPECT_FALSE(cSoundPlayer::Instance().HasSound(sound));
}

TEST_F(SoundManagerTest, FortyFirstSoundIsDroppedAndServedOnceAnotherEnds)
{
    auto loop = Sound("forty_loop", FixturePath("stereo_44k.wav"));
    auto once = Sound("forty_short", FixturePath("stereo_44k.wav"));
    auto extra = Sound("forty_extra", FixturePath("stereo_44k.wav"));
    cSoundPlayer& player = cSoundPlayer::Instance();
    for (int i = 0; i < 39; ++i) {
        ASSERT_NE(ChannelOf(player.Play(loop, true, false)), nullptr) << i;
    }
    ASSERT_NE(ChannelOf(player.Play(once, false, false)), nullptr);

    testing::internal::CaptureStderr();
    sSoundHandle* dropped = player.Play(extra, false, false);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->channelId, 0u);
    EXPECT_NE(log.find("forty_extra"), std::string::npos) << log;
    EXPECT_EQ(Manager().GetSoundChannels().size(), 40u);
    player.Update();
    EXPECT_FALSE(player.HasSound(extra));

    // The 0.25 s sound ends within two steps and its buffer goes back to the pool.
    Step();
    Step();
    player.Update();
    EXPECT_FALSE(player.HasSound(once));
    EXPECT_EQ(Manager().GetSoundChannels().size(), 39u);
    sSoundHandle* served = player.Play(extra, false, false);
    EXPECT_NE(ChannelOf(served), nullptr);
    EXPECT_TRUE(player.IsPlaying(extra));
}

TEST_F(SoundManagerTest, UndecodableSoundGetsAHandleThatIsReapedNextFrame)
{
    qd7test::TempDir folder;
    qd7test::WriteFile(folder.Path() / "junk.wav", std::string(300, 'x'));
    testing::internal::CaptureStderr();
    auto sound = Sound("junk_sound", (folder.Path() / "junk.wav").string());
    testing::internal::GetCapturedStderr();
    cSoundPlayer& player = cSoundPlayer::Instance();
    sSoundHandle* handle = player.Play(sound, false, false);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->channelId, 0u);
    EXPECT_EQ(Manager().Play(sound, true), nullptr);
    Manager().PlayMusic(sound);
    EXPECT_TRUE(Manager().GetMusicChannels().empty());
    player.Update();
    EXPECT_FALSE(player.HasSound(sound));
}

TEST_F(SoundManagerTest, PlayerIsSafeFromAStarterThreadWhileTheGameReapsAndTheSoundThreadSteps)
{
    auto effect = Sound("busy_effect", FixturePath("stereo_44k.wav"));
    auto loop = Sound("busy_loop", FixturePath("short.ogg"));
    cSoundPlayer& player = cSoundPlayer::Instance();
    std::atomic<bool> done{false};
    // The sound thread's part: steps under the device lock as fast as it can.
    std::thread soundThread([this, &done] {
        double now = m_now;
        while (!done.load()) {
            Manager().GetDevice().GetOutput()->Advance(kStepFrames);
            now += 0.2;
            Manager().PumpChannelsAt(now);
        }
    });
    // The location starter's part: plays and stops sounds.
    std::thread starter([&player, &effect, &loop] {
        for (int i = 0; i < 300; ++i) {
            player.Play(i % 3 == 0 ? loop : effect, i % 3 == 0, i % 2 == 0);
            if (i % 7 == 0) {
                player.StopSound(loop);
            }
        }
    });
    for (int frame = 0; frame < 300; ++frame) {
        Manager().Update(0.016f);
        player.Update();
        player.IsPlaying(effect);
        player.HasSound(loop);
    }
    starter.join();
    done.store(true);
    soundThread.join();
    player.Clear();
    EXPECT_TRUE(Manager().GetSoundChannels().empty());
}

// The exit sweep may destroy the application while the sound thread still steps: the thread's step must neither
// make a new application on that thread nor read the old one.
TEST_F(SoundManagerTest, TheSoundThreadsStepGoesOnWithoutTheApplication)
{
    auto music = Sound("track_gone", FixturePath("short.ogg"));
    Manager().PlayMusic(music);
    Manager().FadeOutMusic();
    delete cWin32Application::Existing();
    // The step reads the clock itself: a fade of 1.1 s ends within four clamped steps of 0.3 s.
    double clock = 0.0;
    platform::SetCounterOverride([&clock] { return static_cast<std::int64_t>(clock * 1e9); });
    Manager().PumpChannels(&Manager().GetDevice());
    for (int step = 0; step < 4; ++step) {
        clock += 0.3;
        Manager().PumpChannels(&Manager().GetDevice());
    }
    platform::SetCounterOverride(nullptr);
    EXPECT_EQ(cWin32Application::Existing(), nullptr);
    Manager().Update(0.0f);
    EXPECT_TRUE(Manager().GetMusicChannels().empty());
    Manager().PumpChannelsAt(m_now);
}
