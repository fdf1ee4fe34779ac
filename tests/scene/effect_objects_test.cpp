// The effect object types without drawing: flash timing, water atlas cells, sound-control texts and key
// times, and the scene-light list.

#include "engine/foundation/math/random.h"
#include "engine/scene/flash_object.h"
#include "engine/scene/motion_blur_object.h"
#include "engine/scene/motion_player.h"
#include "engine/scene/motion_resource.h"
#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_light_object.h"
#include "engine/scene/scene_resource.h"
#include "engine/scene/sound_control_object.h"
#include "engine/scene/water2d_object.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using scene_test::FiveKeys;
using scene_test::PlayAllKeys;

// Calls Instance() before each test body, so the manager singleton exists by the time a test
// builds its first scene object.
class EffectObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override { cObjectManager::Instance(); }
};

TEST_F(EffectObjectsTest, AFlashHidesFirstThenShowsForItsTimeAfterEachPause)
{
    // A fixed seed gives the same random draws on each run, so a failure can be repeated.
    SeedRandomWith(7);
    cFlashObject flash("flash", nullptr);
    flash.bag.SetProperty("random_min", "7");
    flash.bag.SetProperty("random_max", "3"); // min >= max: every pause is the minimum
    struct sStep
    {
        float dt;
        bool shown;
    };
    // The sums trace the cycle. 0.01 + 6.9 = 6.91 s is short of the 7 s pause, and 0.2 more passes
    // it. The flash is still shown 0.29 s after that step and hidden at 0.31 s. A second pause of
    // 7 s then follows: hidden after 6.9 s, shown after 7.1 s.
    const sStep steps[] = {{0.01F, false}, {6.9F, false}, {0.2F, true}, {0.29F, true},
                           {0.02F, false}, {6.9F, false}, {0.2F, true}};
    for (const sStep& step : steps) {
        flash.Update(step.dt);
        EXPECT_EQ(flash.IsShown(), step.shown);
        // Showing and hiding goes through the alpha of the local colour, which jumps between 0 and
        // 1 without a fade.
        EXPECT_EQ(flash.transform.localColor.a, step.shown ? 1.0F : 0.0F);
    }

    // A manual flash stays hidden until asked, then shows once.
    cFlashObject manual("manual", nullptr);
    manual.bag.SetProperty("manual", "true");
    // Fifteen seconds pass in large steps, to show that time alone does not start a manual flash.
    for (int i = 0; i < 5; ++i) {
        manual.Update(3.0F);
        EXPECT_FALSE(manual.IsShown());
    }
    // Writing the property is the trigger and its value does not matter: even "0" shows the flash,
    // and it does so at once, before the next Update. It is still shown 0.2 s later and gone after
    // 0.4 s.
    manual.bag.SetProperty("show_model", "0");
    EXPECT_TRUE(manual.IsShown());
    manual.Update(0.2F);
    EXPECT_TRUE(manual.IsShown());
    manual.Update(0.2F);
    EXPECT_FALSE(manual.IsShown());
    manual.Update(30.0F);
    EXPECT_FALSE(manual.IsShown());
}

TEST_F(EffectObjectsTest, WaterStepsThroughTheAtlasCellsAndBadFrameSettingsStopIt)
{
    cWater2dObject water("water", nullptr);
    water.bag.SetProperty("frames", "4");
    water.bag.SetProperty("frames_per_line", "2");
    water.bag.SetProperty("speed", "1.0");
    struct sStep
    {
        float dt;
        int column, row;
    };
    // Four frames, two per line, make a 2 x 2 atlas that is run through once a second, so a cell
    // lasts 0.25 s. The running times 0.1, 0.35, 0.6, 0.85 and 1.1 s fall into frames 0, 1, 2, 3
    // and 0 again. Frame 2 is column 0 of row 1. The short first step keeps the later sums away
    // from the cell boundaries.
    const sStep steps[] = {{0.1F, 0, 0}, {0.25F, 1, 0}, {0.25F, 0, 1}, {0.25F, 1, 1}, {0.25F, 0, 0}};
    for (const sStep& step : steps) {
        water.Update(step.dt);
        EXPECT_EQ(water.GetColumn(), step.column);
        EXPECT_EQ(water.GetRow(), step.row);
        // The matrix shrinks the texture coordinates to one cell and shifts them to the current
        // one. The shift sits in the third row, as for two-dimensional coordinates: frame 3, at
        // column 1 and row 1, gives 0.5 and 0.5.
        const cMatrix& m = water.GetBumpMatrix();
        EXPECT_FLOAT_EQ(m._11, 0.5F);
        EXPECT_FLOAT_EQ(m._22, 0.5F);
        EXPECT_FLOAT_EQ(m._31, 0.5F * static_cast<float>(step.column));
        EXPECT_FLOAT_EQ(m._32, 0.5F * static_cast<float>(step.row));
    }

    struct sBad
    {
        const char* frames;
        const char* perLine;
        const char* speed;
    };
    // One setting is spoiled per case: no frames per line, a speed of zero or below, a frame count
    // below zero or of zero. The other two settings stay usable, so the bad one alone must switch
    // the animation off.
    const sBad bad[] = {{"4", "0", "1"}, {"4", "2", "0"}, {"4", "2", "-1"}, {"-4", "2", "1"}, {"0", "2", "1"}};
    for (const sBad& b : bad) {
        SCOPED_TRACE(std::string(b.frames) + " " + b.perLine + " " + b.speed);
        cWater2dObject off("off", nullptr);
        off.bag.SetProperty("frames", b.frames);
        off.bag.SetProperty("frames_per_line", b.perLine);
        off.bag.SetProperty("speed", b.speed);
        EXPECT_FALSE(off.IsAnimated());
        // With good settings the steps to 0.4 and 0.8 s would land on frames 1 and 3, so a water
        // that still moved would show here.
        for (int i = 0; i < 3; ++i) {
            off.Update(0.4F);
            EXPECT_EQ(off.GetColumn(), 0);
            EXPECT_EQ(off.GetRow(), 0);
        }
    }
}

TEST_F(EffectObjectsTest, SoundControlTextsParse)
{
    struct sCase
    {
        const char* text;
        float time;
        const char* name;
        bool loop;
    };
    // An entry reads as time, name and an optional flag, split at commas. Blanks around the whole
    // text and in front of the name are dropped, and a time that is no number counts as 0. A flag
    // other than "loop", such as "once", leaves the sound unlooped.
    const sCase cases[] = {
        {"1.5, click", 1.5F, "click", false},
        {"0, drip, loop", 0.0F, "drip", true},
        {" 3 ,\tclick\n", 3.0F, "click", false},
        {"2.5,click,once", 2.5F, "click", false},
        {"1,drip, loop ", 1.0F, "drip", true},
        {"1,2,loop,x", 1.0F, "2", false},        // only the text after the second comma is the flag
        {"1, drip , loop", 1.0F, "drip ", true}, // the name is cut at the comma, not trimmed again
        {"abc, click", 0.0F, "click", false},
        {"click", 0.0F, "", false}, // no comma: an entry without a sound
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.text);
        const sSoundControlEntry entry = ParseSoundControlEntry(c.text);
        EXPECT_FLOAT_EQ(entry.time, c.time);
        EXPECT_EQ(entry.name, c.name);
        EXPECT_EQ(entry.loop, c.loop);
        EXPECT_FALSE(entry.sound) << "no sound of that name";
    }

    cSoundControlObject two("two", nullptr);
    // The texts are numbered from 1 and sound3 is missing, so sound4 is not reached. The two
    // entries at 0.5 s both stay, in the order of their numbers.
    two.bag.SetProperty("sound1", "0.5, first");
    two.bag.SetProperty("sound2", "0.5, second");
    two.bag.SetProperty("sound4", "0.5, after a gap");
    two.OnLoaded();
    ASSERT_EQ(two.GetEntries().size(), 2U) << "reading stops at the first empty text";
    EXPECT_EQ(two.GetEntries()[0].name, "first");
    EXPECT_EQ(two.GetEntries()[1].name, "second");

    cSoundControlObject none("none", nullptr);
    // With sound1 missing, reading ends before sound2 is looked at.
    none.bag.SetProperty("sound2", "0.5, second");
    none.OnLoaded();
    EXPECT_TRUE(none.GetEntries().empty());
}

TEST_F(EffectObjectsTest, SoundControlFollowsTheKeyTheMotionLastPassed)
{
    // The motion type is registered first, because the temporary resource below is of that type.
    RegisterMotionResource();
    scene_test::cTempResource motion("motion", "keys", FiveKeys(0.0F));
    cSoundControlObject control("control", nullptr);
    PlayAllKeys(control, "keys");
    control.Update(1.5F);
    EXPECT_EQ(control.GetLastKeyTime(), 0.0F) << "the first update reads no key";
    // The two updates add up to 2.1 s, just past the key at 2 s, and that key's time is reported,
    // not the playing time.
    control.Update(0.6F);
    EXPECT_EQ(control.GetLastKeyTime(), 2.0F);
    control.motion->Stop();
    control.Update(1.0F);
    EXPECT_EQ(control.GetLastKeyTime(), 2.0F) << "no motion plays: the last key time stays";
}

TEST_F(EffectObjectsTest, AMotionBlurFollowsItsOwnSpeedOnceItsMotionPlays)
{
    RegisterMotionResource();
    scene_test::cTempResource motion("motion", "along_x", FiveKeys(100.0F));
    cMotionBlurObject blur("blur", nullptr);
    // The object is sampled at rest first, so the effect is known to be off before the motion
    // starts.
    for (int i = 0; i < 5; ++i) {
        blur.Update(0.04F);
        blur.RefreshTransforms(false, false);
    }
    EXPECT_EQ(blur.GetVelocity(), cVector3d()) << "standing still";
    EXPECT_FALSE(blur.effectController->enabled);

    PlayAllKeys(blur, "along_x");
    // Samples every 0.04 s (the 0.03 s timer runs out in each step) at 100 units per second along +x.
    for (int i = 0; i < 12; ++i) {
        blur.Update(0.04F);
        blur.RefreshTransforms(false, false);
    }
    // At 100 units per second a step of 0.04 s moves the object by +4, so previous minus current
    // is -4, and -4 / 0.04 = -100. The sign is opposite to the direction of travel.
    EXPECT_NEAR(blur.GetVelocity().x, -100.0F, 0.5F) << "previous minus current position";
    EXPECT_NEAR(blur.GetSmoothedVelocity().x, -100.0F, 1.0F);
    EXPECT_EQ(blur.GetVelocity().y, 0.0F);
    // The switch is read after one more Update, which runs with the velocity of the loop already
    // in place.
    blur.Update(0.04F);
    EXPECT_TRUE(blur.effectController->enabled);
}

TEST_F(EffectObjectsTest, SceneLightsJoinTheListWhileTheyLive)
{
    // The list is shared by the whole program, so the test compares with the count it found
    // instead of expecting zero.
    const std::size_t before = SceneLightCount();
    {
        cSceneLightObject first("first", nullptr);
        cSceneLightObject second("second", nullptr);
        EXPECT_EQ(SceneLightCount(), before + 2);
        // Three numbers set red, green and blue, and alpha comes out as 1. The ambient, range and
        // position checked below are not set here, so they are the defaults of a new light.
        first.bag.SetProperty("diffuse", "0.5 0.25 1");
        const platform::gpu::sLight& record = first.GetLight().GetRecord();
        EXPECT_FLOAT_EQ(record.diffuse.r, 0.5F);
        EXPECT_FLOAT_EQ(record.diffuse.g, 0.25F);
        EXPECT_FLOAT_EQ(record.diffuse.b, 1.0F);
        EXPECT_FLOAT_EQ(record.diffuse.a, 1.0F);
        EXPECT_FLOAT_EQ(record.ambient.r, 0.1F);
        EXPECT_FLOAT_EQ(record.range, 1000.0F);
        EXPECT_FLOAT_EQ(record.position.z, -600.0F);
        EXPECT_EQ(first.bag.GetProperty("diffuse"), "0.000000 0.000000 0.000000") << "set only";
    }
    // Both lights were destroyed at the end of the block, which must take them off the list again.
    EXPECT_EQ(SceneLightCount(), before);
}

} // namespace
