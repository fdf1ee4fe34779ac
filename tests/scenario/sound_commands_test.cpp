// The location's sound from the scenario: looping sounds kept in the saved game, the wait for a played sound,
// the music track and the ambient sounds.

#include "command_read_support.h"
#include "engine/foundation/xml/xml_document.h"
#include "engine/sound/sound_player.h"
#include "game/scenario/ambient_sound.h"
#include "game/scenario/commands/sound_commands.h"
#include "game/scenario/fade_list.h"
#include "location_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Runs sound commands read from scenario text against an open location called "cave" and checks
// what they leave behind. Loops and music are recorded in the profile, a played sound in the
// location's fade list, and ambient sounds in its ambient object. The fixture supplies a temporary
// "drip" sound and opens the cave before each test, and Read builds a command owned by that
// location.
class SoundCommandTest : public location_test::LocationTest
{
protected:
    SoundCommandTest()
    {
        RegisterSoundResource();
        const std::string wav = qd7test::ReadFile(std::string(QD7_FIXTURES) + "/sound/mono_22k.wav");
        m_drip = std::make_unique<scene_test::cTempResource>("wav", "drip",
                                                             std::vector<std::uint8_t>(wav.begin(), wav.end()));
        AddScenes(R"(<resource name="cave" type="scene_resource"><object name="pool" tooltip="true"/></resource>)");
        AddScenario("cave", "<scenario><state name=\"startup\"/></scenario>");
        cave = OpenLocation("cave");
        Profile().location = "cave";
    }
    // This body runs before the members are destroyed, so the player and the scene let go of
    // "drip" while m_drip still holds it.
    ~SoundCommandTest() override
    {
        cSoundPlayer::Instance().Clear();
        scene_test::ClearScene(); // the location's references go before the resource
    }
    // A music track stays loaded for the rest of the run, so its resource must too.
    static void RegisterTheme()
    {
        // The static pointer makes registration happen once per process, however many tests ask
        // for it.
        static cResource* theme = nullptr;
        if (theme == nullptr) {
            theme = cResourceManager::Instance().CreateResourceByExtension(
                "wav", "theme", cResourceSource(std::string(QD7_FIXTURES) + "/sound/mono_22k.wav"));
            theme->Register();
        }
    }

    template <class T>
    std::unique_ptr<T> Read(const std::string& text)
    {
        return scenariotest::ReadCommand<T>(text, cave);
    }

    cLocationForm* cave = nullptr;

private:
    std::unique_ptr<scene_test::cTempResource> m_drip;
};

TEST_F(SoundCommandTest, ALoopIsRememberedOnceAndAStopForgetsIt)
{
    Profile().loopingSounds.clear();
    // Two starts leave a single entry, and the argument "none" adds nothing to the list.
    auto loop = Read<cSoundCmd>("<sound><item name=\"loop\" arg=\"drip\"/><item name=\"loop\" arg=\"none\"/></sound>");
    loop->Start();
    loop->Start();
    EXPECT_EQ(Profile().loopingSounds, std::vector<std::string>{"drip"});
    // An item name other than "loop" or "play" acts as a stop here, and the sound leaves the saved
    // list.
    auto stop = Read<cSoundCmd>("<sound><item name=\"anything\" arg=\"drip\"/></sound>");
    stop->Start();
    EXPECT_TRUE(Profile().loopingSounds.empty());
    EXPECT_EQ(stop->Update(), RUN_DONE);
}

TEST_F(SoundCommandTest, APlayedSoundIsWhatTheNextDelayWaitsFor)
{
    // An earlier wait is set first to show that playing a sound replaces it.
    cave->fades->WaitForClip("earlier");
    auto play = Read<cSoundCmd>("<sound><item name=\"play\" arg=\"drip\"/></sound>");
    play->Start();
    EXPECT_TRUE(cave->fades->waitedNames.empty());
    ASSERT_TRUE(cave->fades->waitedSound);
    EXPECT_EQ(cave->fades->waitedSound->GetName(), "drip");
}

TEST_F(SoundCommandTest, MusicRecordsItsTrackAndAMissingOneRecordsNone)
{
    RegisterTheme();
    auto music = Read<cMusicCmd>("<music><item name=\"none\"/><item name=\"theme\"/></music>");
    music->Start();
    EXPECT_EQ(Profile().music, "theme");
    // The profile still holds "theme" at this point, so the empty result shows that the record is
    // cleared.
    auto missing = Read<cMusicCmd>("<music><item name=\"none\"/></music>");
    missing->Start();
    EXPECT_EQ(Profile().music, "");
}

TEST_F(SoundCommandTest, SoundEffectsSetThePeriodThenAddWeightedSounds)
{
    // Reading alone applies the settings, with no Start. The first item's name is the period; the
    // others are sounds whose weight is "arg", or 1 without it, so the total is 3 + 1 = 4.
    Read<cSoundEffectsCmd>("<sound_effects><item name=\"30\"/><item name=\"drip\" arg=\"3\"/>"
                           "<item name=\"drip\"/></sound_effects>");
    EXPECT_FLOAT_EQ(cave->ambient->period, 30.0F);
    ASSERT_EQ(cave->ambient->sounds.size(), 2U);
    EXPECT_FLOAT_EQ(cave->ambient->sounds[0].weight, 3.0F);
    EXPECT_FLOAT_EQ(cave->ambient->sounds[1].weight, 1.0F);
    EXPECT_FLOAT_EQ(cave->ambient->weightTotal, 4.0F);
    // An item without a name sets the period to 180, replacing the 30 from before.
    Read<cSoundEffectsCmd>("<sound_effects><item/></sound_effects>");
    EXPECT_FLOAT_EQ(cave->ambient->period, 180.0F);
}

} // namespace
