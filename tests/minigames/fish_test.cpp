// Fish: the line's states from the throw to the bite, the break and its cooldown, a close while hooked, the catch
// tokens, the damaged scenes, and the sample's pond fished out by a controller that casts ahead of a fish.

#include "engine/foundation/math/random.h"
#include "engine/graphics/graphics.h"
#include "engine/scene/game_vb_object.h"
#include "engine/scene/object_manager.h"
#include "engine/sound/sound_player.h"
#include "game/minigames/mini_game_fish.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using minigame_test::MiniGameTest;

class FishTest : public MiniGameTest
{
protected:
    // The throw ends at the screen's edge: the screen is the logical one, as a window of that size has it.
    void SetUp() override
    {
        SeedRandomWith(34);
        cGraphics::Instance().SetLogicalScreen(0, 0, 1024, 768);
    }
    void TearDown() override { cGraphics::Instance().SetLogicalScreen(0, 0, 0, 0); }
    void Begin(cMiniGameFish* game)
    {
        fish = game;
        ASSERT_NE(fish, nullptr);
        ASSERT_FALSE(fish->broken);
        Run(0.5F);
        ASSERT_EQ(fish->fish.size(), cMiniGameFish::kMaxFish);
    }
    // Every fish still, far up in the pond's right corner, out of the way.
    void ParkAll()
    {
        for (cFishObject* one : fish->fish) {
            one->speed = 0.0F;
            cMatrix m = one->transform.localMatrix;
            m.m[3][0] = 860.0F;
            m.m[3][1] = 640.0F;
            one->transform.SetLocalMatrix(m);
            one->target = m.GetTranslation();
        }
        GameFrame(0.0F);
    }
    // The first fish, still, with its head under the hook.
    cFishObject* UnderTheHook()
    {
        cFishObject* one = fish->fish.front();
        GameFrame(0.0F);
        const cVector3d hook = fish->hookTarget->transform.GetWorldBounds().GetCenter();
        const cVector3d head = one->GetHeadBounds().GetCenter();
        cMatrix m = one->transform.worldMatrix;
        m.m[3][0] += hook.x - head.x;
        m.m[3][1] += hook.y - head.y;
        one->transform.SetWorldMatrix(m);
        one->target = m.GetTranslation() + cVector3d(1.0F, 0.0F, 0.0F);
        cObjectManager::Instance().RefreshObject(one);
        return one;
    }
    void Aim(float x, float y) { platform::input::InjectMouseMotion(std::lround(x), 768 - std::lround(y), 1, 1); }
    // A throw towards the point, the button held for the time given; the states the line went through.
    std::vector<int> Cast(float x, float y, float hold)
    {
        std::vector<int> seen{fish->lineState};
        const auto note = [&] {
            if (seen.back() != fish->lineState) {
                seen.push_back(fish->lineState);
            }
        };
        Aim(x, y);
        GameFrame(0.02F);
        platform::input::InjectMouseButton(0, true);
        for (float t = 0.0F; t < hold; t += 0.02F) {
            GameFrame(0.02F);
            note();
        }
        platform::input::InjectMouseButton(0, false);
        for (int i = 0; i < 30 && fish->lineState != cMiniGameFish::kFloating; ++i) {
            GameFrame(0.02F);
            note();
        }
        return seen;
    }
    float FromTip() const
    {
        return (fish->floatObject->transform.localMatrix.GetTranslation() -
                fish->ropeStart->transform.localMatrix.GetTranslation())
            .Length();
    }

    cMiniGameFish* fish = nullptr;
};

TEST_F(FishTest, TheLineGoesFromReadyThroughChargingAndFlightToFloatingAndBackAndNearTheTipNothingBites)
{
    Begin(StartGame<cMiniGameFish>("l03_mg_fish"));
    ParkAll();
    std::vector<int> seen = Cast(512.0F, 600.0F, 0.3F);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_GE(fish->charge, 1500.0F * 0.3F);
    // The line: two triangles, 2 units wide, from the rod's tip to the float.
    cVertexBuffer& line = fish->line->GetVertexBuffer();
    ASSERT_EQ(line.GetCount(), 6U);
    const auto* vertices = reinterpret_cast<const float*>(line.Lock(0, 6));
    ASSERT_NE(vertices, nullptr);
    const cVector3d tip = fish->ropeStart->transform.worldMatrix.GetTranslation();
    const cVector3d end = fish->floatObject->transform.worldMatrix.GetTranslation();
    EXPECT_NEAR(vertices[0] + vertices[5], 2.0F * tip.x, 0.01F) << "the first two vertices either side of the tip";
    EXPECT_NEAR(vertices[11] + vertices[16], 2.0F * end.y, 0.5F) << "the third and fifth either side of the float";
    EXPECT_FLOAT_EQ(vertices[2], -1000.0F);
    EXPECT_NEAR(std::fabs(vertices[0] - vertices[5]) + std::fabs(vertices[1] - vertices[6]), 2.0F, 0.01F);
    line.Unlock();
    EXPECT_NEAR(FromTip(), 0.6F * fish->charge, 0.06F * fish->charge) << "the charge sets the throw";
    for (int i = 0; i < 600 && fish->lineState == cMiniGameFish::kFloating; ++i) {
        GameFrame(0.02F);
    }
    EXPECT_EQ(fish->lineState, cMiniGameFish::kReady);
    EXPECT_EQ(fish->floatObject->transform.localMatrix, fish->ropeStart->transform.localMatrix);

    // A short throw lands within 200 of the tip: a fish right under the float does not bite.
    Cast(512.0F, 600.0F, 0.1F);
    ASSERT_EQ(fish->lineState, cMiniGameFish::kFloating);
    ASSERT_LT(FromTip(), 200.0F);
    UnderTheHook();
    for (int i = 0; i < 300 && fish->lineState == cMiniGameFish::kFloating; ++i) {
        GameFrame(0.02F);
        ASSERT_NE(fish->lineState, cMiniGameFish::kHooked);
    }
    EXPECT_EQ(fish->hooked, nullptr);
}

TEST_F(FishTest, ABreakSendsTheFloatHomeWithACooldownAndAGameClosedWhileHookedStartsWithNoCatch)
{
    Begin(StartGame<cMiniGameFish>("l03_mg_fish"));
    ParkAll();
    Cast(512.0F, 600.0F, 0.35F);
    ASSERT_GT(FromTip(), 200.0F);
    cFishObject* one = UnderTheHook();
    GameFrame(0.02F);
    ASSERT_EQ(fish->lineState, cMiniGameFish::kHooked);
    EXPECT_EQ(fish->hooked, one);
    EXPECT_NEAR((one->target - fish->GetEscapePoint()).Length(), 0.0F, 40.0F) << "it swims away from the rod";
    one->speed = 60.0F;
    // With the button up the fish pulls the float until it leaves the pond.
    cSoundPlayer::Instance().Clear();
    for (int i = 0; i < 1000 && fish->lineState == cMiniGameFish::kHooked; ++i) {
        GameFrame(0.02F);
    }
    ASSERT_EQ(fish->lineState, cMiniGameFish::kReady);
    EXPECT_EQ(fish->hooked, nullptr);
    EXPECT_TRUE(cSoundPlayer::Instance().HasSound(fish->sounds["break"]));
    EXPECT_EQ(fish->floatObject->transform.localMatrix, fish->ropeStart->transform.localMatrix);
    EXPECT_NEAR(fish->cooldown, 2.0F, 0.03F);
    EXPECT_EQ(fish->catches, 0);
    // The cooldown holds the line: a press does nothing.
    platform::input::InjectMouseButton(0, true);
    GameFrame(0.02F);
    EXPECT_EQ(fish->lineState, cMiniGameFish::kReady);
    platform::input::InjectMouseButton(0, false);
    Run(2.0F);
    EXPECT_LE(fish->cooldown, 0.0F);

    // Hooked again, then closed: the next opening neither keeps the fish nor counts it caught.
    ParkAll();
    Cast(512.0F, 600.0F, 0.35F);
    UnderTheHook();
    GameFrame(0.02F);
    ASSERT_EQ(fish->lineState, cMiniGameFish::kHooked);
    fish->Close();
    Run(0.5F);
    fish->Show();
    EXPECT_EQ(fish->lineState, cMiniGameFish::kReady);
    EXPECT_EQ(fish->hooked, nullptr);
    Run(0.2F);
    EXPECT_EQ(fish->catches, 0);
    EXPECT_FALSE(fish->won);
}

// The sample's pond without its catch tokens.
class cFishWithoutTokens : public cMiniGameFish
{
public:
    using cMiniGameFish::cMiniGameFish;

protected:
    void Build() override
    {
        delete hierarchy->FindChild("win1");
        delete hierarchy->FindChild("win2");
        cMiniGameFish::Build();
    }
};

TEST_F(FishTest, WithNoTokensTheFirstCatchWins)
{
    CreateMiniGameEffect();
    auto* game = new cFishWithoutTokens(manager.camera);
    Frame(0.0F);
    game->Show();
    Begin(game);
    ASSERT_TRUE(fish->tokens.empty());
    ParkAll();
    Cast(512.0F, 600.0F, 0.35F);
    UnderTheHook();
    GameFrame(0.02F);
    ASSERT_EQ(fish->lineState, cMiniGameFish::kHooked);
    platform::input::InjectMouseButton(0, true);
    for (int i = 0; i < 500 && !fish->won; ++i) {
        GameFrame(0.02F);
    }
    platform::input::InjectMouseButton(0, false);
    EXPECT_TRUE(fish->won);
    EXPECT_EQ(fish->catches, 1);
    EXPECT_EQ(fish->fish.size(), cMiniGameFish::kMaxFish - 1) << "the caught fish leaves the pond";
}

// A template with no node in the scene, and a scene without depth levels.
class cFishWithAStrayTemplate : public cMiniGameFish
{
public:
    using cMiniGameFish::cMiniGameFish;

protected:
    void Build() override
    {
        new cGameObject("fish3", this);
        cMiniGameFish::Build();
    }
};
class cFishWithoutLevels : public cMiniGameFish
{
public:
    using cMiniGameFish::cMiniGameFish;

protected:
    void Build() override
    {
        delete hierarchy->FindChild("level1");
        delete hierarchy->FindChild("level2");
        cMiniGameFish::Build();
    }
};

TEST_F(FishTest, AFishOfAMissingTemplateIsNotLetInAndWithoutLevelsTheGameIsBroken)
{
    CreateMiniGameEffect();
    auto* stray = new cFishWithAStrayTemplate(manager.camera);
    Frame(0.0F);
    testing::internal::CaptureStderr();
    stray->Show();
    Run(1.0F);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(stray->templates.size(), 3U);
    EXPECT_FALSE(stray->fish.empty());
    for (cFishObject* one : stray->fish) {
        EXPECT_NE(one->head, nullptr);
    }
    const std::string line = "no fish template 'fish3'";
    ASSERT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "logged once";
    stray->Close();

    auto* flat = new cFishWithoutLevels(manager.camera);
    Frame(0.0F);
    flat->Show();
    EXPECT_TRUE(flat->broken);
    EXPECT_TRUE(flat->closed);
    EXPECT_EQ(flat->result, "win");
    Run(0.1F);
}

TEST_F(FishTest, ThePondIsFishedOutByCastingAheadOfAFishAndReelingItIn)
{
    Begin(StartGame<cMiniGameFish>("l03_mg_fish"));
    const cVector3d base = fish->rod->transform.worldMatrix.GetTranslation();
    int casts = 0;
    for (; casts < 60 && !fish->won; ++casts) {
        while (fish->cooldown > 0.0F || fish->lineState != cMiniGameFish::kReady) {
            GameFrame(0.02F);
        }
        // A fish in the rod's reach: where its head will be when the float lands, far enough for a bite.
        float hold = 0.0F;
        cVector3d aim;
        for (cFishObject* one : fish->fish) {
            const cVector3d heading = one->transform.worldMatrix.GetRow(0);
            float h = 0.3F;
            cVector3d at;
            for (int k = 0; k < 5; ++k) {
                at = one->GetHeadBounds().GetCenter() + heading * (one->speed * (h + 0.26F));
                h = ((cVector3d(at.x - base.x, at.y - base.y, 0.0F)).Length() - 140.0F) / 900.0F;
            }
            const cVector3d d = cVector3d(at.x - base.x, at.y - base.y, 0.0F).Normalized();
            if (d.y >= 0.55F && h * 900.0F > 260.0F && at.y < 640.0F) {
                hold = h;
                aim = at;
                break;
            }
        }
        if (hold <= 0.0F) {
            GameFrame(0.02F);
            continue;
        }
        Cast(aim.x, aim.y, hold);
        for (int i = 0; i < 200 && fish->lineState == cMiniGameFish::kFloating; ++i) {
            GameFrame(0.02F);
        }
        if (fish->lineState != cMiniGameFish::kHooked) {
            continue;
        }
        const int before = fish->catches;
        platform::input::InjectMouseButton(0, true);
        for (int i = 0; i < 500 && fish->lineState == cMiniGameFish::kHooked; ++i) {
            GameFrame(0.02F);
        }
        platform::input::InjectMouseButton(0, false);
        GameFrame(0.02F);
        EXPECT_EQ(fish->catches, before + 1) << "reeled in without a break";
    }
    ASSERT_TRUE(fish->won) << casts << " casts, " << fish->catches << " caught";
    EXPECT_EQ(fish->catches, 2);
    for (cGameObject* token : fish->tokens) {
        EXPECT_TRUE(token->bag.visible);
    }
    ASSERT_TRUE(RunUntilClosed(*fish, 10.0F));
    EXPECT_EQ(fish->result, "win");
}

} // namespace
