// Boat: the throttle's bands and rests, the dial's spring, the scroll, the knock-back, the storm, the restart, and
// the sample's river driven to its buoy with the lever pushed forward.

#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "engine/sound/sound_player.h"
#include "game/minigames/mini_game_boat.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Drives the boat through its two controls with an injected mouse and checks drive state, position
// and scroll after counted frames. A control's position is the time on its rotate motion, from 0
// to the motion's length, and the drive state is read from the handle's. Turn() drags a control as
// a player would, while SetTime() and Place() jump straight to a state. The boat moves in the
// river's space and the river's root scrolls beneath the view, so positions are compared in local
// coordinates.
class BoatTest : public minigame_test::MiniGameTest
{
protected:
    void SetUp() override
    {
        boat = StartGame<cMiniGameBoat>("l03_2_mg_boat");
        ASSERT_NE(boat, nullptr);
        ASSERT_FALSE(boat->broken);
        ASSERT_EQ(boat->obstacles.objects.size(), 6U) << "the river's five and the ship's one";
    }
    static float Time(cGameObject& control) { return control.motion->GetTimeIfCurrent("rotate"); }
    static void SetTime(cGameObject& control, float t) { control.motion->SetTimeIfCurrent("rotate", t); }
    // Row 3 of the matrix holds the translation, so this is the river's x shift: 0 at its start
    // and negative once it scrolls.
    float Offset() const { return boat->root->transform.localMatrix.m[3][0]; }
    cVector3d BoatAt() const { return boat->boat->transform.localMatrix.GetTranslation(); }
    // Drags the control from above its middle round by the angle (clockwise when positive), then lets go.
    void Turn(cGameObject& control, float radians)
    {
        const cVector3d c = control.transform.worldMatrix.GetTranslation();
        // Puts the cursor on a circle of 40 units around the control. Angle 0 is straight above,
        // and sine for x with cosine for y makes positive angles clockwise: a quarter turn lands
        // 40 units to the right.
        const auto at = [&](float a) {
            platform::input::InjectMouseMotion(std::lround(c.x + 40.0F * std::sin(a)),
                                               768 - std::lround(c.y + 40.0F * std::cos(a)), 1, 1);
        };
        // The cursor arrives one frame before the button goes down, so the press finds the control
        // already under it.
        at(0.0F);
        GameFrame(0.02F);
        platform::input::InjectMouseButton(0, true);
        GameFrame(0.02F);
        // A failed ASSERT in this helper leaves only Turn(), not the test that called it.
        ASSERT_EQ(boat->dragged, &control);
        // In small steps, as a hand turns it: a turn that would put the control past its end is ignored.
        const int steps = static_cast<int>(std::ceil(std::fabs(radians) / 0.05F));
        // A turn of 0.3 takes six steps of 0.05. Each angle is worked out from the whole turn
        // instead of being added up, so the last step ends on it exactly.
        for (int step = 1; step <= steps; ++step) {
            at(radians * static_cast<float>(step) / static_cast<float>(steps));
            GameFrame(0.02F);
        }
        platform::input::InjectMouseButton(0, false);
        // Gives the game frames to notice the release; by then the control is already springing
        // towards its rest.
        Run(0.06F);
        ASSERT_EQ(boat->dragged, nullptr);
    }
    // The middle of the object's box in the river's own space.
    cVector3d InTheRiver(cGameObject& object) const
    {
        // Taking off the root's translation removes the scroll, so the result can be compared with
        // the boat's local position or passed to Place(). This holds while the root is only
        // shifted, not turned or scaled.
        return object.transform.GetWorldBounds().GetCenter() - boat->root->transform.worldMatrix.GetTranslation();
    }
    void Place(float x, float y)
    {
        cMatrix m = boat->boat->transform.localMatrix;
        // Only x and y change; heading and depth stay. The refresh afterwards brings the world box
        // to the new place before the next frame tests it.
        m.SetRow(3, cVector3d(x, y, m.GetTranslation().z));
        boat->boat->transform.SetLocalMatrix(m);
        cObjectManager::Instance().RefreshObject(boat->boat);
    }

    cMiniGameBoat* boat = nullptr;
};

TEST_F(BoatTest, TheThrottleBandsGiveTheDriveStatesAndTheControlsSpringToTheirRests)
{
    cGameObject& handle = *boat->handle;
    const float length = handle.motion->GetCurrentLength();
    ASSERT_GT(length, 0.0F);
    // Both limits belong to the stopped band: 0.33 and 0.7 still stop, and only beyond them does
    // the boat reverse or go forward.
    const struct
    {
        float fraction;
        int drive;
    } bands[] = {{0.32F, cMiniGameBoat::kReverse},
                 {0.33F, cMiniGameBoat::kStopped},
                 {0.5F, cMiniGameBoat::kStopped},
                 {0.7F, cMiniGameBoat::kStopped},
                 {0.71F, cMiniGameBoat::kForward}};
    // No frame runs between setting the time and asking for the state, so the spring cannot move
    // the handle out of the band under test.
    for (const auto& band : bands) {
        SetTime(handle, band.fraction * length);
        EXPECT_EQ(boat->GetDriveState(), band.drive) << band.fraction;
    }
    // The rest follows from the band in which the handle is let go: reverse springs to 0, stopped
    // to the middle, forward to the full length.
    const struct
    {
        float from;
        float rest;
    } rests[] = {{0.2F, 0.0F}, {0.45F, 0.5F}, {0.6F, 0.5F}, {0.8F, 1.0F}, {0.5F, 0.5F}};
    for (const auto& rest : rests) {
        SetTime(handle, rest.from * length);
        Run(1.0F);
        EXPECT_FLOAT_EQ(Time(handle), rest.rest * length) << rest.from;
    }
    cGameObject& dial = *boat->direction;
    // The dial has a single rest, its middle, from either side. The handle's length is used here
    // too, so both motions have to be equally long.
    for (float from : {0.1F, 0.3F, 0.8F}) {
        SetTime(dial, from * length);
        Run(1.0F);
        EXPECT_FLOAT_EQ(Time(dial), 0.5F * length) << from;
    }
}

TEST_F(BoatTest, ACollisionWhileReversingPushesOutThenDriftsAlongTheNormalForAboutOneAndAHalfSeconds)
{
    Turn(*boat->handle, -0.3F);
    EXPECT_LT(Time(*boat->handle), 0.33F) << "in the reverse band, springing to its start";
    int frames = 0;
    // At most 200 frames, 4 s, to reach the jetty; the assertion after the loop tells a hit from a
    // timeout.
    while (boat->drive != cMiniGameBoat::kKnocked && frames++ < 200) {
        GameFrame(0.02F);
    }
    ASSERT_EQ(boat->drive, cMiniGameBoat::kKnocked);
    EXPECT_EQ(boat->knock, cVector3d(1.0F, 0.0F, 0.0F)) << "the jetty's y axis";
    cVector3d normal;
    // False means that no obstacle touches the boat, so the push-out has finished within the frame
    // of the hit.
    EXPECT_FALSE(AverageContactNormal(normal, boat->obstacles, *boat->boat)) << "pushed out";
    EXPECT_FLOAT_EQ(Offset(), 0.0F) << "left of the middle the river does not scroll";
    const float from = BoatAt().x;
    float drift = 0.0F;
    while (boat->drive == cMiniGameBoat::kKnocked && drift < 5.0F) {
        GameFrame(0.02F);
        drift += 0.02F;
    }
    // 20 / 12 is about 1.67 s. The tolerance of 0.05 s is two and a half frames, since the drift
    // is counted in whole frames of 0.02 s.
    EXPECT_NEAR(drift, 20.0F / 12.0F, 0.05F);
    EXPECT_GT(BoatAt().x, from + 15.0F) << "away from the jetty";
}

TEST_F(BoatTest, AWedgedBoatEndsItsPushOut)
{
    cGameObject* rock = boat->obstacles.objects[3];
    cMatrix huge;
    huge.MakeScaleTranslation(cVector3d(0.0F, 0.0F, 10.0F), cVector3d(20.0F, 20.0F, 1.0F));
    rock->transform.SetLocalMatrix(huge);
    // A frame without length lets the enlarged rock take effect, so the next one alone is
    // measured.
    GameFrame(0.0F);
    const cVector3d before = BoatAt();
    GameFrame(0.02F);
    EXPECT_EQ(boat->drive, cMiniGameBoat::kKnocked);
    EXPECT_LE((BoatAt() - before).Length(), 64.5F) << "at most 64 unit steps";
    // With the upper limit this pins the push to about 64 units: all the steps are used, and they
    // go the same way instead of cancelling out.
    EXPECT_GT((BoatAt() - before).Length(), 63.5F);
}

TEST_F(BoatTest, WithoutLengthTheDialTurnsNothingOnTheDriveOrTheDrag)
{
    // With a length of 0, the dial's time divided by its length would be 0 / 0, and the NaN would
    // spread through the boat's matrix. Both the drive and the drag are exercised below.
    boat->direction->motion->SetLength("rotate", 0.0F);
    Turn(*boat->handle, 0.3F);
    Turn(*boat->direction, 0.3F);
    Run(0.5F);
    const cMatrix m = boat->boat->transform.localMatrix;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            ASSERT_FALSE(std::isnan(m.m[r][c])) << r << c;
        }
    }
    // Row 1 is the boat's y axis, its heading; x near 1 means it points along the river.
    EXPECT_NEAR(m.GetRow(1).x, 1.0F, 1e-5F) << "still heading down the river";
    EXPECT_GT(BoatAt().x, 290.0F);
}

TEST_F(BoatTest, TheRiverIsDrivenToTheBuoyScrollingWithinItsEndsAndTheStormStartsOnceOnTheWay)
{
    Turn(*boat->handle, 0.3F);
    EXPECT_FLOAT_EQ(Time(*boat->handle), boat->handle->motion->GetCurrentLength());
    // Each extreme starts at the opposite end of the scroll range, so the checks below pass only
    // if the river really reached both -512 and 0.
    float lowest = 0.0F;
    float highest = -512.0F;
    int storms = 0;
    int weather = 0;
    for (int frame = 0; frame < 3000 && !boat->won; ++frame) {
        GameFrame(0.02F);
        lowest = std::min(lowest, Offset());
        highest = std::max(highest, Offset());
        // Counts entries into state 1, not frames spent in it: states 0, 1, 1, 2 in successive
        // frames give one storm.
        storms += boat->weatherState != weather && boat->weatherState == 1 ? 1 : 0;
        weather = boat->weatherState;
    }
    ASSERT_TRUE(boat->won);
    EXPECT_EQ(boat->drive, cMiniGameBoat::kForward);
    EXPECT_FLOAT_EQ(lowest, -512.0F);
    EXPECT_FLOAT_EQ(highest, 0.0F);
    EXPECT_EQ(storms, 1);
    EXPECT_EQ(boat->weatherState, 2);
    EXPECT_TRUE(cSoundPlayer::Instance().HasSound(boat->sounds["storm"]));
    // The win is known at once, but the result stays empty until the game closes.
    EXPECT_EQ(boat->result, "");
    ASSERT_TRUE(RunUntilClosed(*boat, 2.2F));
    EXPECT_EQ(boat->result, "win");

    // A new opening: the boat, the river and the controls as they were, the weather still to come.
    boat->Show();
    EXPECT_EQ(boat->boat->transform.localMatrix, boat->savedBoat);
    EXPECT_FLOAT_EQ(Offset(), 0.0F);
    EXPECT_FLOAT_EQ(Time(*boat->handle), 0.5F * boat->handle->motion->GetCurrentLength());
    EXPECT_FLOAT_EQ(Time(*boat->direction), 0.5F * boat->direction->motion->GetCurrentLength());
    EXPECT_EQ(boat->drive, cMiniGameBoat::kStopped);
    EXPECT_EQ(boat->weatherState, 0);
}

TEST_F(BoatTest, AfterTheWinTheStormStillStartsOnce)
{
    // Puts the boat straight on the buoy, past the weather zone, so the game is won with the storm
    // still to come.
    const cVector3d buoy = InTheRiver(*boat->checkpoint);
    Place(buoy.x, buoy.y);
    GameFrame(0.02F);
    ASSERT_TRUE(boat->won);
    EXPECT_EQ(boat->weatherState, 0);
    const cVector3d zone = InTheRiver(*boat->weather);
    // The zone is reached only after the win, so the weather has to go on being checked while the
    // game is closing.
    Place(zone.x, zone.y);
    GameFrame(0.02F);
    EXPECT_EQ(boat->weatherState, 1);
    Run(1.1F);
    EXPECT_EQ(boat->weatherState, 2);
}

} // namespace
