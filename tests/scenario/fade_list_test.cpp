// Object fades and what the scenario's waits wait for.

#include "engine/scene/motion_player.h"
#include "engine/scene/object_motion.h"
#include "engine/scene/scene_resource.h"
#include "engine/scene/window.h"
#include "game/panel/game_panel.h"
#include "game/scenario/ambient_sound.h"
#include "game/scenario/fade_list.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class FadeListTest : public ::testing::Test
{
protected:
    ~FadeListTest() override { scene_test::ClearScene(); }

    static float Alpha(const cGameObject& faded) { return faded.transform.localColor.a; }

    cObjectManager& manager = cObjectManager::Instance();
    bool cleared = (scene_test::ClearScene(), true);
    cGameObject* window = new cGameObject("location", &manager.root);
    cGameObject* object = new cGameObject("key", window);
    cFadeList fades{window};
};

TEST_F(FadeListTest, AFadeOutOfDefaultLengthEndsHiddenAfterHalfASecond)
{
    fades.StartFade(object, false, false, -1.0F);
    ASSERT_EQ(fades.fades.size(), 1u);
    EXPECT_FLOAT_EQ(fades.fades[0].duration, 0.5F);
    EXPECT_FLOAT_EQ(Alpha(*object), 1.0F);
    fades.Update(0.25F);
    EXPECT_FLOAT_EQ(Alpha(*object), 0.5F);
    EXPECT_TRUE(object->bag.visible);
    fades.Update(0.25F);
    EXPECT_TRUE(fades.fades.empty());
    EXPECT_FALSE(object->bag.visible);
    EXPECT_FLOAT_EQ(Alpha(*object), 0.0F);
}

TEST_F(FadeListTest, HidingAnObjectThatFadesInReversesWithItsShareOfTheNewTime)
{
    object->SetVisible(false);
    fades.StartFade(object, true, false, 1.0F);
    EXPECT_TRUE(object->bag.visible);
    fades.Update(0.25F); // three quarters of the fade in are left
    fades.StartFade(object, false, false, 2.0F);
    ASSERT_EQ(fades.fades.size(), 1u);
    EXPECT_FALSE(fades.fades[0].show);
    EXPECT_FLOAT_EQ(fades.fades[0].remaining, 1.5F);
    EXPECT_FLOAT_EQ(fades.fades[0].duration, 2.0F);
    // The same direction again changes nothing; reverse-only starts nothing for an object without a fade.
    fades.StartFade(object, false, false, 9.0F);
    EXPECT_FLOAT_EQ(fades.fades[0].duration, 2.0F);
    cGameObject other("other", nullptr);
    fades.StartFade(&other, false, true, 1.0F);
    EXPECT_EQ(fades.fades.size(), 1u);
}

// A fade of no length finishes at once, in every path, and never leaves a NaN alpha or a fade that runs forever.
TEST_F(FadeListTest, AFadeOfNoLengthFinishesAtOnce)
{
    fades.StartFade(object, false, false, 0.0F);
    EXPECT_TRUE(fades.fades.empty());
    EXPECT_FALSE(object->bag.visible);
    EXPECT_FLOAT_EQ(Alpha(*object), 0.0F);

    fades.StartFade(object, true, false, 1.0F);
    fades.StartFade(object, false, false, 0.0F); // reversed with no time
    EXPECT_TRUE(fades.fades.empty());
    EXPECT_FALSE(object->bag.visible);

    sFadeElement broken{object, true, 0.0F, 0.0F, true}; // as a zero-length element would be
    fades.fades.push_back(broken);
    fades.Update(0.0F);
    EXPECT_TRUE(fades.fades.empty());
    EXPECT_FALSE(std::isnan(Alpha(*object)));
    EXPECT_TRUE(object->bag.visible);
    EXPECT_FALSE(fades.IsBusy());
}

TEST_F(FadeListTest, BusyWhileAnythingWaitedForRunsAndClearWaitLetsGo)
{
    EXPECT_FALSE(fades.IsBusy());
    fades.StartFade(object, false, false, 1.0F);
    EXPECT_TRUE(fades.IsBusy());
    fades.ClearWait();
    EXPECT_FALSE(fades.IsBusy());
    EXPECT_EQ(fades.fades.size(), 1u); // the fade goes on

    cWindow sub("sub", window, false);
    fades.WaitForWindow(&sub);
    sub.Show();
    EXPECT_EQ(sub.state, cWindow::kAppear);
    EXPECT_TRUE(fades.IsBusy());
    sub.SetState(cWindow::kWorking);
    EXPECT_FALSE(fades.IsBusy());
    EXPECT_EQ(fades.waitedWindow, nullptr);

    // The panel's mover counts as busy until its element has run out.
    cGamePanel panel(nullptr);
    panel.mover.AddFadeIn(sMoveTemplate{}, 0.5F);
    EXPECT_TRUE(fades.IsBusy());
    panel.mover.Update(0.0F);
    panel.mover.Update(0.5F);
    EXPECT_FALSE(fades.IsBusy());

    fades.StartFade(object, true, false, 1.0F); // reverses: busy again
    EXPECT_TRUE(fades.IsBusy());
    fades.Clear();
    EXPECT_TRUE(fades.fades.empty());
    EXPECT_TRUE(object->bag.visible);
    EXPECT_FALSE(fades.IsBusy());
}

TEST(AmbientSound, RandomSoundsHeavierThanTheThresholdAreTheCandidates)
{
    const std::vector<float> weights{1.0F, 3.0F};
    const struct
    {
        float threshold;
        int pick;
        std::size_t chosen;
    } cases[] = {{1.0F, 0, 1}, {1.5F, 7, 1}, {0.5F, 0, 0}, {0.5F, 1, 1}, {3.0F, 1, 1}, {3.0F, 2, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(cAmbientSound::Draw(weights, c.threshold, c.pick), c.chosen) << c.threshold << " " << c.pick;
    }
}

} // namespace
