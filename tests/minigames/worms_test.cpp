// Worms: the spider's grab, its shock and the falling worm, the flash that is too faint to shock, and the sample's
// cave cleared by a controller that drops the spider when the sparks will be dark on its way up.

#include "engine/scene/object_manager.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/mini_game_worms.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class WormsTest : public minigame_test::MiniGameTest
{
protected:
    void SetUp() override
    {
        worms = StartGame<cMiniGameWorms>("l07_1_mg_worms");
        ASSERT_NE(worms, nullptr);
        ASSERT_FALSE(worms->broken);
        ASSERT_EQ(worms->worms.size(), 3U);
        ASSERT_EQ(worms->zones.size(), 3U);
        ASSERT_EQ(worms->flashes.size(), 3U);
    }
    float SpiderX() const { return worms->spider->transform.worldMatrix.GetTranslation().x; }
    // The cursor at x, at the height of the cave's middle; frames until the carrier stands over it.
    bool Follow(float x)
    {
        platform::input::InjectMouseMotion(std::lround(x), 768 - 400, 1, 1);
        for (int i = 0; i < 600; ++i) {
            GameFrame(0.02F);
            if (std::fabs(SpiderX() - x) <= 10.0F && !worms->motion->IsPlaying("root")) {
                return true;
            }
        }
        return false;
    }
    void Click()
    {
        platform::input::InjectMouseButton(0, true);
        GameFrame(0.02F);
        platform::input::InjectMouseButton(0, false);
        GameFrame(0.02F);
    }
    void PutWorm(std::size_t i, float x)
    {
        cMatrix m = worms->startMatrices[i];
        m.m[3][0] = x;
        worms->worms[i]->transform.SetLocalMatrix(m);
    }
    // Frames until the spider leaves the state, at most the time given.
    void RunWhile(int state, float seconds = 5.0F)
    {
        for (float t = 0.0F; t < seconds && worms->spiderState == state; t += 0.02F) {
            GameFrame(0.02F);
        }
    }
    // The flash at a steady brightness instead of its blinking.
    void HoldFlash(std::size_t i, float alpha)
    {
        worms->flashes[i]->motion->Stop();
        worms->flashes[i]->transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, alpha});
    }

    cMiniGameWorms* worms = nullptr;
};

TEST_F(WormsTest, AWormMoreThanTenInsideTheSpidersBoxIsGrabbedAndTheFirstOfSeveral)
{
    const struct
    {
        float offset;
        bool grabbed;
    } rows[] = {{0.0F, true}, {24.0F, true}, {-24.0F, true}, {25.0F, false}, {-26.0F, false}, {60.0F, false}};
    for (const auto& row : rows) {
        worms->Show();
        ASSERT_TRUE(Follow(300.0F));
        const float s = SpiderX();
        PutWorm(0, s + row.offset);
        Click();
        EXPECT_EQ(worms->spiderState, cMiniGameWorms::kDropping);
        RunWhile(cMiniGameWorms::kDropping);
        EXPECT_EQ(worms->spiderState, row.grabbed ? cMiniGameWorms::kGrabbing : cMiniGameWorms::kClimbing)
            << row.offset;
        EXPECT_EQ(worms->heldWorm, row.grabbed ? worms->worms[0] : nullptr) << row.offset;
        RunWhile(worms->spiderState);
    }
    worms->Show();
    ASSERT_TRUE(Follow(500.0F));
    PutWorm(0, SpiderX() + 5.0F);
    Click();
    RunWhile(cMiniGameWorms::kDropping);
    EXPECT_EQ(worms->heldWorm, worms->worms[0]) << "worm 2 lies under the spider too";
}

TEST_F(WormsTest, AShockLetsTheWormFallAtTheSpidersXToItsStartHeightAndAFaintFlashDoesNot)
{
    ASSERT_TRUE(Follow(300.0F));
    HoldFlash(0, 1.0F);
    Click();
    for (int i = 0; i < 200 && worms->spiderState != cMiniGameWorms::kClimbingWithWorm; ++i) {
        GameFrame(0.02F);
    }
    ASSERT_EQ(worms->spiderState, cMiniGameWorms::kClimbingWithWorm);
    // Held as it was taken up: this far from the spider's middle.
    const float grip = worms->worms[0]->transform.localMatrix.m[3][0];
    // The carrier follows the cursor on the way up.
    platform::input::InjectMouseMotion(360, 768 - 400, 1, 1);
    float shockX = 0.0F;
    for (int i = 0; i < 400 && worms->spiderState != cMiniGameWorms::kShocked; ++i) {
        GameFrame(0.02F);
        shockX = SpiderX();
    }
    ASSERT_EQ(worms->spiderState, cMiniGameWorms::kShocked);
    cGameObject& worm = *worms->worms[0];
    EXPECT_EQ(worms->heldWorm, &worm) << "still recorded";
    EXPECT_EQ(worm.Parent(), worms);
    EXPECT_TRUE(worm.bag.visible);
    EXPECT_TRUE(worms->spiderFlash->bag.visible);
    EXPECT_FALSE(worms->spiderHunt->bag.visible);
    EXPECT_GT(worm.transform.localMatrix.m[3][1], worms->startMatrices[0].m[3][1] + 60.0F) << "let go up there";
    RunWhile(cMiniGameWorms::kShocked);
    EXPECT_EQ(worms->spiderState, cMiniGameWorms::kClimbing);
    EXPECT_TRUE(worms->spiderHunt->bag.visible);
    RunWhile(cMiniGameWorms::kClimbing);
    EXPECT_EQ(worms->spiderState, cMiniGameWorms::kReady);
    EXPECT_GT(shockX, SpiderX() - 80.0F);
    // The spider moves on by its frame's travel (under two units) after the world place it let go at.
    EXPECT_NEAR(worm.transform.localMatrix.m[3][0], shockX + grip, 2.5F) << "where the spider let it go";
    EXPECT_FLOAT_EQ(worm.transform.localMatrix.m[3][1], worms->startMatrices[0].m[3][1]);

    // Brightness 0.05 is not live: the worm goes up and is eaten.
    HoldFlash(0, 0.05F);
    ASSERT_TRUE(Follow(worm.transform.localMatrix.m[3][0]));
    Click();
    for (int i = 0; i < 400 && worms->spiderState != cMiniGameWorms::kReady; ++i) {
        GameFrame(0.02F);
        ASSERT_NE(worms->spiderState, cMiniGameWorms::kShocked);
    }
    EXPECT_EQ(worms->heldWorm, nullptr);
    EXPECT_FALSE(worm.bag.visible);
    EXPECT_EQ(worm.Parent(), worms->spider) << "eaten";
}

TEST_F(WormsTest, TheCaveIsClearedByDroppingWhenTheSparksWillBeDarkAndTheLastWormWinsAtTheNextUpdate)
{
    int eaten = 0;
    for (int attempt = 0; attempt < 20 && !worms->won; ++attempt) {
        cGameObject* next = nullptr;
        for (cGameObject* worm : worms->worms) {
            if (worm->bag.visible) {
                next = worm;
                break;
            }
        }
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(Follow(next->transform.localMatrix.m[3][0]));
        // The climb passes the sparks about 2.5 s after the click; they are dark from 0 to 1.5 s of every 3.
        for (int i = 0; i < 200; ++i) {
            const float t = worms->flashes[0]->motion->GetTimeIfCurrent("flash");
            if (t > 0.6F && t < 1.3F) {
                break;
            }
            GameFrame(0.02F);
        }
        Click();
        int before = worms->spiderState;
        for (int i = 0; i < 400 && !worms->won; ++i) {
            GameFrame(0.02F);
            if (before == cMiniGameWorms::kClimbingWithWorm && worms->spiderState == cMiniGameWorms::kReady) {
                ++eaten;
                if (eaten == 3) {
                    EXPECT_FALSE(worms->won) << "the win comes in the next update";
                    GameFrame(0.02F);
                    EXPECT_TRUE(worms->won);
                }
                break;
            }
            if (worms->spiderState == cMiniGameWorms::kReady && before == cMiniGameWorms::kClimbing) {
                break;
            }
            before = worms->spiderState;
        }
    }
    ASSERT_TRUE(worms->won);
    EXPECT_EQ(eaten, 3);
    ASSERT_TRUE(RunUntilClosed(*worms, 10.0F));
    EXPECT_EQ(worms->result, "win");

    worms->Show();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(worms->worms[i]->bag.visible);
        EXPECT_EQ(worms->worms[i]->Parent(), worms);
        EXPECT_EQ(worms->worms[i]->transform.localMatrix, worms->startMatrices[i]);
    }
    EXPECT_EQ(worms->spiderState, cMiniGameWorms::kReady);
}

// The sample's cave with its last flash taken away: its zone has no flash to pair with.
class cWormsWithoutTheLastFlash : public cMiniGameWorms
{
public:
    using cMiniGameWorms::cMiniGameWorms;

protected:
    void Build() override
    {
        delete hierarchy->FindByPath("parent_main/flash3");
        cMiniGameWorms::Build();
    }
};

using WormsSceneTest = minigame_test::MiniGameTest;

TEST_F(WormsSceneTest, AZoneWithoutItsFlashNeverShocks)
{
    CreateMiniGameEffect();
    auto* game = new cWormsWithoutTheLastFlash(manager.camera);
    Frame(0.0F);
    game->Show();
    ASSERT_EQ(game->zones.size(), 3U);
    ASSERT_EQ(game->flashes.size(), 2U);
    // Under the third zone, for the third worm.
    const float x = game->startMatrices[2].m[3][0];
    platform::input::InjectMouseMotion(std::lround(x), 768 - 400, 1, 1);
    for (int i = 0; i < 600 && std::fabs(game->spider->transform.worldMatrix.GetTranslation().x - x) > 10.0F; ++i) {
        GameFrame(0.02F);
    }
    platform::input::InjectMouseButton(0, true);
    GameFrame(0.02F);
    platform::input::InjectMouseButton(0, false);
    bool climbed = false;
    for (int i = 0; i < 400; ++i) {
        GameFrame(0.02F);
        ASSERT_NE(game->spiderState, cMiniGameWorms::kShocked);
        climbed = climbed || game->spiderState == cMiniGameWorms::kClimbingWithWorm;
        if (climbed && game->spiderState == cMiniGameWorms::kReady) {
            break;
        }
    }
    EXPECT_TRUE(climbed);
    EXPECT_FALSE(game->worms[2]->bag.visible) << "eaten";
}

} // namespace
