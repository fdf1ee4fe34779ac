// Bats: the lantern's pull on the bats, their bounces, the restart and the win, on the sample's night scene.

#include "engine/foundation/math/random.h"
#include "engine/graphics/cursor_manager.h"
#include "engine/scene/object_manager.h"
#include "game/minigames/mini_game_bats.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Plays the bats' scene frame by frame with injected mouse motion and reads the game's own fields
// after each step. The fixture opens a fresh game for each of its tests, and the helpers put a bat
// or the cursor where a case needs it. The pure velocity function is tested without a scene. The
// last test uses the plain fixture with a subclass that spoils the scene before it is read. Time
// passes only through the frames a test runs, so the expected timers follow from counting them.
class BatsTest : public minigame_test::MiniGameTest
{
protected:
    void SetUp() override
    {
        // Seeding comes before the game is created, so random draws made while it starts are
        // repeatable too.
        SeedRandomWith(34);
        bats = StartGame<cMiniGameBats>("l04_mg_bats");
        ASSERT_NE(bats, nullptr);
        ASSERT_FALSE(bats->broken);
        ASSERT_EQ(bats->bats.size(), 4U);
    }
    static cVector3d At(const cGameObject& object) { return object.transform.worldMatrix.GetTranslation(); }
    // Takes a position in the parent's space and replaces the whole local matrix, so a rotation or
    // scale the bat had is lost. Without the refresh the world box would still be at the old place
    // when the next frame tests contacts.
    void PlaceBat(std::size_t i, float x, float y)
    {
        cMatrix m;
        m.MakeTranslation(x, y, -6.0F);
        bats->bats[i]->transform.SetLocalMatrix(m);
        // There, as after the bat's own move and the frame's refresh.
        cObjectManager::Instance().RefreshObject(bats->bats[i]);
    }
    // Scene y grows upwards and mouse y downwards over a height of 768, so scene y 400 becomes
    // 368. No frame runs here; the caller's next one picks the motion up.
    void Aim(float x, float y) { platform::input::InjectMouseMotion(std::lround(x), 768 - std::lround(y), 1, 1); }

    cMiniGameBats* bats = nullptr;
};

TEST(BatFlee, TheSpeedFactorFallsFromElevenAtTheLanternToOneFrom300AndAtTheLanternTheBatStandsStill)
{
    // Below 300 the factor is 1 + (300 - distance) / 30, so 150 gives 1 + 5 = 6; from 300 on it
    // stays 1. Distance 0 has no direction to flee in, hence the zero vector.
    const struct
    {
        float distance;
        float factor;
    } rows[] = {{1.0F, 1.0F + 299.0F / 30.0F}, {150.0F, 6.0F}, {300.0F, 1.0F}, {600.0F, 1.0F}, {0.0F, 0.0F}};
    for (const auto& row : rows) {
        const cVector3d v = BatFleeVelocity(cVector3d(0.0F, row.distance, 0.0F), 0.0F);
        EXPECT_NEAR(v.Length(), row.factor, 1e-4F) << row.distance;
        if (row.distance > 0.0F) {
            EXPECT_NEAR(v.y, row.factor, 1e-4F) << "straight away from the lantern";
        }
    }
    // Turned a quarter of a circle about z, the direction turns with it and keeps its length.
    const cVector3d turned = BatFleeVelocity(cVector3d(0.0F, 150.0F, 0.0F), 0.785398F);
    EXPECT_NEAR(turned.Length(), 6.0F, 1e-4F);
    // The angle is in radians: 0.785398 is 45 degrees. Turning (0, 6) counter-clockwise by it
    // gives x = -6 * sin 45 = -4.24.
    EXPECT_NEAR(turned.x, -6.0F * 0.707107F, 1e-4F);
}

TEST_F(BatsTest, TheLanternStaysOnTheBackgroundAndTheCursorHidesOverThePlayArea)
{
    const cAxisAlignedBox area = bats->background->transform.GetWorldBounds();
    // The middle point has to come last, because the checks after the loop rely on the cursor
    // being left there.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{1020, 760}, std::pair{500, 380}}) {
        MoveTo(x, y);
        const cVector3d lantern = At(*bats->lantern);
        EXPECT_GE(lantern.x, area.min.x);
        EXPECT_LE(lantern.x, area.max.x);
        EXPECT_GE(lantern.y, area.min.y);
        EXPECT_LE(lantern.y, area.max.y);
        EXPECT_FLOAT_EQ(lantern.z, -1100.0F);
    }
    EXPECT_NEAR(At(*bats->lantern).x, 500.0F, 1.0F);
    EXPECT_TRUE(bats->overPlayArea);
    EXPECT_FALSE(cCursorManager::Instance().IsVisible());
    MoveTo(125, 400); // on the frame's left strip
    EXPECT_FALSE(bats->overPlayArea);
    EXPECT_TRUE(cCursorManager::Instance().IsVisible());
    bats->Close();
    EXPECT_TRUE(cCursorManager::Instance().IsVisible());
}

TEST_F(BatsTest, ABounceHoldsTheContactNormalForAThirdOfASecondThenTheLanternSteersAgain)
{
    // Lantern far to the left; bat 1 just inside the floor rock's top edge.
    MoveTo(150, 400);
    PlaceBat(0, 480.0F, 190.0F);
    // The contact is found in this one frame, which sets both the velocity and a full timer; none
    // of the 0.3 s is used up yet.
    GameFrame(0.02F);
    EXPECT_EQ(bats->velocities[0], cVector3d(0.0F, 1.0F, 0.0F)) << "the rock's y axis";
    EXPECT_FLOAT_EQ(bats->steerTimers[0], 0.3F);
    // 14 frames of 0.02 s make 0.28 s, just short of the 0.3 s hold. The run after the loop brings
    // it to 0.34 s, when steering must be back.
    for (int frame = 0; frame < 14; ++frame) {
        GameFrame(0.02F);
        ASSERT_EQ(bats->velocities[0], cVector3d(0.0F, 1.0F, 0.0F)) << frame;
    }
    Run(0.06F);
    EXPECT_NE(bats->velocities[0], cVector3d(0.0F, 1.0F, 0.0F));
    EXPECT_GT(bats->velocities[0].x, 0.0F) << "away from the lantern";
}

TEST_F(BatsTest, AWedgedBatEndsItsPushOutAndTheGameGoesOn)
{
    // A rock as large as the scene: no push gets the bat out.
    cGameObject* rock = bats->obstacles.objects.front();
    cMatrix huge;
    huge.MakeScaleTranslation(cVector3d(0.0F, 0.0F, 0.0F), cVector3d(20.0F, 20.0F, 1.0F));
    rock->transform.SetLocalMatrix(huge);
    // Runs once with the huge rock before the position is taken, so the measured distance belongs
    // to a single frame.
    GameFrame(0.02F);
    const cVector3d before = bats->bats[0]->transform.localMatrix.GetTranslation();
    GameFrame(0.02F);
    const cVector3d after = bats->bats[0]->transform.localMatrix.GetTranslation();
    // A push-out that went on until the bat was free would never return here, so the limit on its
    // steps is what ends the frame.
    EXPECT_LE((after - before).Length(), 64.0F + 1.0F) << "at most 64 unit steps and the frame's own move";
    EXPECT_FLOAT_EQ(bats->steerTimers[0], 0.3F);
}

TEST_F(BatsTest, ARestartReturnsEveryBatToItsStartAndTheWinComesTheFrameAfterTheLastBatLeaves)
{
    MoveTo(150, 400);
    // Lets the bats leave their start places, so the restart below has something to undo.
    Run(0.5F);
    // Every bat into the exit at once.
    const cVector3d exit = bats->finish->transform.GetWorldBounds().GetCenter();
    for (std::size_t i = 0; i < bats->bats.size(); ++i) {
        PlaceBat(i, exit.x, exit.y);
    }
    // A frame of no length: the exits are noticed where the bats were put, before any of them can
    // move on.
    GameFrame(0.0F);
    for (cGameObject* bat : bats->bats) {
        EXPECT_FALSE(bat->bag.visible);
    }
    EXPECT_FALSE(bats->won) << "gone is counted before this frame's exits";
    GameFrame(0.02F);
    EXPECT_TRUE(bats->won);
    EXPECT_EQ(bats->result, "win");
    ASSERT_TRUE(RunUntilClosed(*bats, 10.0F));

    // Shows the same object again rather than a new one, so anything left over from the won run
    // would be seen. The frame after it has no length, which lets places and velocities be
    // compared exactly.
    bats->Show();
    GameFrame(0.0F);
    for (std::size_t i = 0; i < bats->bats.size(); ++i) {
        EXPECT_TRUE(bats->bats[i]->bag.visible);
        EXPECT_EQ(bats->bats[i]->transform.localMatrix, bats->startPlaces[i]->transform.localMatrix);
        EXPECT_EQ(bats->velocities[i], cVector3d());
    }
    EXPECT_FALSE(bats->won);
}

TEST_F(BatsTest, TheLanternDrivesEveryBatOutThroughTheCave)
{
    // Behind the leftmost bat, on the line from the cave through it: the bat flies on to the cave, the others
    // drift right, away from the lantern.
    const cVector3d cave = bats->finish->transform.GetWorldBounds().GetCenter();
    int frames = 0;
    // The limit of 3000 frames is 60 s of play; it keeps a bat that never gets out from hanging
    // the test.
    for (; frames < 3000 && !bats->won; ++frames) {
        cGameObject* lead = nullptr;
        for (cGameObject* bat : bats->bats) {
            // The lead is picked again in each frame, so once it has left and turned invisible the
            // next leftmost bat takes over.
            if (bat->bag.visible && (lead == nullptr || At(*bat).x < At(*lead).x)) {
                lead = bat;
            }
        }
        // No lead is left in the frame between the last exit and the win.
        if (lead != nullptr) {
            cVector3d away = At(*lead) - cave;
            // Only the direction in the picture plane counts; a difference in depth would shorten
            // the 80 units set off below.
            away.z = 0.0F;
            away.Normalize();
            const cVector3d lantern = At(*lead) + away * 80.0F;
            Aim(lantern.x, lantern.y);
        }
        GameFrame(0.02F);
    }
    ASSERT_TRUE(bats->won) << "after " << frames << " frames";
    for (cGameObject* bat : bats->bats) {
        EXPECT_FALSE(bat->bag.visible);
    }
    ASSERT_TRUE(RunUntilClosed(*bats, 10.0F));
    EXPECT_EQ(bats->result, "win");
}

// The sample's scene with its last start place taken away before the game reads it.
class cBatsWithoutAPlace : public cMiniGameBats
{
public:
    using cMiniGameBats::cMiniGameBats;

protected:
    void Build() override
    {
        // Must precede the base Build, which would otherwise find a place for all four bats.
        delete hierarchy->FindByPath("parent_main/start_bat4");
        cMiniGameBats::Build();
    }
};

using BatsSceneTest = minigame_test::MiniGameTest;

// Uses the plain fixture because the setup of BatsTest already starts an intact game and demands
// that it is not broken.
TEST_F(BatsSceneTest, BatsWithFewerStartPlacesThanBatsAreBrokenAndCloseAsWon)
{
    CreateMiniGameEffect();
    auto* bats = new cBatsWithoutAPlace(manager.camera);
    Frame(0.0F);
    // The complaint is written during Show, so only that call is captured.
    testing::internal::CaptureStderr();
    bats->Show();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("start places"), std::string::npos) << log;
    EXPECT_TRUE(bats->broken);
    EXPECT_TRUE(bats->closed);
    EXPECT_EQ(bats->result, "win");
    // A frame after the early close must still run through with the half-built game.
    GameFrame(0.02F);
}

} // namespace
