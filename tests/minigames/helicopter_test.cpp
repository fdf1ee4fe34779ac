// Helicopter: the flight to the pad, the fetched load and the way home on the sample's landscape; the crashes and
// where they restart, the scroll's two ends, and the turns.

#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/mini_game_helicopter.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

class HelicopterTest : public minigame_test::MiniGameTest
{
protected:
    // A fatal failure in here makes the test framework skip the test's body, so the tests may use
    // heli without checking it again.
    void SetUp() override
    {
        heli = StartGame<cMiniGameHelicopter>("l08_mg_helicopter");
        ASSERT_NE(heli, nullptr);
        ASSERT_FALSE(heli->broken);
        ASSERT_EQ(heli->obstacles.objects.size(), 4U);
    }
    cVector3d Craft() const { return heli->craft->transform.worldMatrix.GetTranslation(); }
    // Holds the button with the cursor at the point (y up) until the condition holds, at most the time given.
    bool HoldAt(float x, float y, const std::function<bool()>& until, float seconds = 30.0F)
    {
        platform::input::InjectMouseMotion(std::lround(x), 768 - std::lround(y), 1, 1);
        platform::input::InjectMouseButton(0, true);
        bool done = false;
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // lambdas can use it to sample values as they fly. It isn't tested again after the last
        // frame when time runs out. The button is still down on return: the caller lets go with
        // Release.
        for (float t = 0.0F; t < seconds && !(done = until()); t += 0.02F) {
            GameFrame(0.02F);
        }
        return done;
    }
    void HoldFor(float x, float y, float seconds)
    {
        // A condition that can't hold makes the wait run its full time: 0.04 seconds are two
        // frames of 0.02.
        HoldAt(
            x, y, [] { return false; }, seconds);
    }
    void Release()
    {
        platform::input::InjectMouseButton(0, false);
        // A few frames with the button up, so the game has seen the release before the test goes
        // on.
        Run(0.06F);
    }
    // Along the clear line at the start's height to the pad; the rest the helicopter flies by itself.
    void FlyToTheLoad()
    {
        ASSERT_TRUE(HoldAt(1000.0F, 420.0F, [&] { return heli->phase != cMiniGameHelicopter::kToLanding; }));
        ASSERT_FALSE(heli->crashed);
        Release();
        // The phases between the pad and the way home need no button; 500 frames of 0.02 allow
        // them 10 seconds.
        for (int i = 0; i < 500 && heli->phase != cMiniGameHelicopter::kHome; ++i) {
            GameFrame(0.02F);
        }
        ASSERT_EQ(heli->phase, cMiniGameHelicopter::kHome);
    }

    cMiniGameHelicopter* heli = nullptr;
};

TEST_F(HelicopterTest, TheScrollStaysBetweenTheLandscapesTwoEndsAndEveryLayerFollowsByItsFactor)
{
    // Flying left from the start would push the landscape to the right and open a gap at its left
    // edge, so the scroll has to stay at zero.
    HoldFor(150.0F, 420.0F, 0.6F);
    EXPECT_FLOAT_EQ(heli->Scroll(), 0.0F) << "no scroll before the start";
    float lowest = 0.0F;
    ASSERT_TRUE(HoldAt(1000.0F, 420.0F, [&] {
        lowest = std::min(lowest, heli->Scroll());
        return heli->phase != cMiniGameHelicopter::kToLanding;
    }));
    // The far end is the screen's width less the sky's: 1024 - 2048 = -1024.
    EXPECT_FLOAT_EQ(lowest, -1024.0F) << "the sky is 2048 wide";
    const float scroll = heli->Scroll();
    const float factors[4] = {0.25F, 0.5F, 1.0F, 1.5F};
    for (int i = 0; i < 4; ++i) {
        // Each layer moves by the scroll times its own factor: at -1024 the four stand at -256,
        // -512, -1024 and -1536.
        EXPECT_FLOAT_EQ(heli->layers[i]->transform.localMatrix.m[3][0], scroll * factors[i]) << i;
    }
    EXPECT_GT(Craft().x, 512.0F) << "past the middle once the landscape has ended";
}

TEST_F(HelicopterTest, StraightUpKeepsTheFacingLeftTurnsAndTheTurnHoldsTheHelicopter)
{
    const cVector3d at = Craft();
    // The cursor is exactly above the craft, so there is no sideways direction and thus no reason
    // to turn.
    HoldFor(at.x, at.y + 150.0F, 0.2F);
    EXPECT_FALSE(heli->facingLeft);
    EXPECT_FALSE(heli->craft->motion->IsPlaying("rotate"));
    EXPECT_NEAR(Craft().x, at.x, 0.01F);
    EXPECT_GT(Craft().y, at.y + 30.0F);
    const cVector3d up = Craft();
    // Two frames are enough to begin the turn. The facing changes as it begins, while the clip
    // goes on playing and holds the craft in place.
    HoldFor(at.x - 200.0F, up.y, 0.04F);
    EXPECT_TRUE(heli->facingLeft);
    ASSERT_TRUE(heli->craft->motion->IsPlaying("rotate"));
    const cVector3d turning = Craft();
    HoldFor(at.x - 200.0F, up.y, 0.2F);
    EXPECT_NEAR(Craft().x, turning.x, 0.01F) << "no move while it turns";
    Release();
    const cVector3d released = Craft();
    Run(0.5F);
    EXPECT_EQ(Craft(), released) << "no inertia";
}

TEST_F(HelicopterTest, ACrashBeforeThePadRestartsAtTheStartASecondLaterAndTheStartDoesNotCountAsTheGoal)
{
    // The craft stands on the goal from the first frame, so touching it must not win until the
    // load is aboard.
    EXPECT_TRUE(BoxesOverlapXY(heli->craft->transform.GetWorldBounds(), heli->goal->transform.GetWorldBounds()));
    EXPECT_FALSE(heli->won) << "the goal counts only with the load";
    const cVector3d start = heli->start->transform.worldMatrix.GetTranslation();
    // Down and right into the first rock.
    ASSERT_TRUE(HoldAt(900.0F, 200.0F, [&] { return heli->crashed; }));
    Release();
    EXPECT_TRUE(heli->craft->motion->IsPlaying("shake"));
    // Release has already run 0.06 seconds, so this check comes at about 0.96 after the crash,
    // just short of the second, and the next one at about 1.16.
    Run(0.9F);
    EXPECT_TRUE(heli->crashed);
    Run(0.2F);
    EXPECT_FALSE(heli->crashed);
    EXPECT_EQ(heli->phase, cMiniGameHelicopter::kToLanding);
    EXPECT_FLOAT_EQ(heli->Scroll(), 0.0F);
    EXPECT_NEAR(Craft().x, start.x, 0.01F);
    EXPECT_NEAR(Craft().y, start.y, 0.01F);
    // The craft's depth is set from the layer that scrolls at factor 1, 400 in front of it.
    EXPECT_NEAR(Craft().z, heli->layers[2]->transform.worldMatrix.GetTranslation().z - 400.0F, 0.01F);
    EXPECT_TRUE(heli->load->bag.visible);
}

TEST_F(HelicopterTest, ALoopingShakeRestartsOnceAndTheHelicopterFliesAgain)
{
    // A looping clip doesn't end by itself, so the restart can't wait for its end and has to stop
    // it; a shake still playing afterwards would show here.
    heli->craft->motion->SetLoop("shake", true);
    ASSERT_TRUE(HoldAt(900.0F, 200.0F, [&] { return heli->crashed; }));
    Release();
    Run(1.1F);
    ASSERT_FALSE(heli->crashed);
    EXPECT_FALSE(heli->craft->motion->IsPlaying("shake"));
    const cVector3d restarted = Craft();
    HoldFor(restarted.x, restarted.y + 200.0F, 0.3F);
    EXPECT_GT(Craft().y, restarted.y + 40.0F);
}

// The phase decides where a crash restarts: with the load aboard it is the load's spot, with the
// landscape at its far end, the facing left and the load still carried, so it needn't be fetched
// twice.
TEST_F(HelicopterTest, TheLoadIsFetchedACrashOnTheWayHomeRestartsAtTheLoadAndTheGoalWins)
{
    FlyToTheLoad();
    EXPECT_FALSE(heli->load->bag.visible);
    EXPECT_TRUE(heli->carriedLoad->bag.visible);
    EXPECT_TRUE(heli->facingLeft);
    Run(0.6F); // the turn
    // Up and left into the last spike.
    ASSERT_TRUE(HoldAt(366.0F, 620.0F, [&] { return heli->crashed; }));
    Release();
    Run(1.1F);
    ASSERT_FALSE(heli->crashed);
    EXPECT_EQ(heli->phase, cMiniGameHelicopter::kHome);
    EXPECT_FLOAT_EQ(heli->Scroll(), -1024.0F) << "the landscape's far end";
    const cVector3d spot = heli->loadSpot->transform.worldMatrix.GetTranslation();
    EXPECT_NEAR(Craft().x, spot.x, 0.01F);
    EXPECT_NEAR(Craft().y, spot.y, 0.01F);
    EXPECT_TRUE(heli->facingLeft);
    EXPECT_TRUE(heli->carriedLoad->bag.visible);
    EXPECT_FALSE(heli->load->bag.visible);

    // Home along the clear line.
    Run(0.6F);
    // Begins at the lowest scroll there is, so that the samples taken on the way home can only
    // raise it.
    float highest = -1024.0F;
    EXPECT_TRUE(HoldAt(20.0F, 420.0F, [&] {
        highest = std::max(highest, heli->Scroll());
        return heli->won;
    }));
    EXPECT_EQ(heli->result, "win");
    Release();
    EXPECT_FLOAT_EQ(highest, 0.0F) << "back at the start, never beyond it";
    ASSERT_TRUE(RunUntilClosed(*heli, 10.0F));

    // Opening the game again must undo what the win left behind: the phase, the facing and which
    // of the two loads is shown.
    heli->Show();
    GameFrame(0.02F);
    EXPECT_EQ(heli->phase, cMiniGameHelicopter::kToLanding);
    EXPECT_FALSE(heli->facingLeft);
    EXPECT_TRUE(heli->load->bag.visible);
    EXPECT_FALSE(heli->carriedLoad->bag.visible);
}

} // namespace
