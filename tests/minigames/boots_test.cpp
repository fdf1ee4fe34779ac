// Boots on the sample scene: pairs taken away by two clicks, a boot of another pair only cancelling, the hover
// on the lowest-numbered boot, and a restart that brings every boot back.

#include "game/minigames/mini_game_boots.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

namespace {
using minigame_test::MiniGameTest;

// Boot n of the sample row stands at x 175 + 100 (n - 1), y 300, 90 x 150; pairs 1-4, 2-7 and 3-6, boot 5 alone.

class BootsTest : public MiniGameTest
{
public:
    void ClickBoot(int n) { Click(220 + 100 * (n - 1), 375); }
    void HoverBoot(int n) { MoveTo(220 + 100 * (n - 1), 375); }
    static bool GlowShown(cGameObject& boot) { return boot.hierarchy->FindChild("glow")->bag.visible; }
};

TEST_F(BootsTest, PairsAreTakenAwayAndTheOddBootLeftWins)
{
    auto* game = StartGame<cMiniGameBoots>("l05_mg_boots");
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->broken);
    ASSERT_EQ(game->boots.size(), 7U);
    cSoundPlayer& sounds = cSoundPlayer::Instance();
    ClickBoot(1);
    EXPECT_EQ(game->selected, game->boots[0]);
    EXPECT_TRUE(GlowShown(*game->boots[0]));
    sounds.Clear();
    ClickBoot(1);
    EXPECT_EQ(game->selected, game->boots[0]) << "a click on the chosen boot keeps it";
    EXPECT_FALSE(sounds.HasSound(game->sounds["select"]));
    ClickBoot(4);
    EXPECT_EQ(game->selected, nullptr);
    EXPECT_FALSE(game->boots[0]->bag.enabled);
    EXPECT_FALSE(game->boots[3]->bag.enabled);
    EXPECT_FALSE(GlowShown(*game->boots[0]));
    EXPECT_TRUE(sounds.HasSound(game->sounds["disappear"]));
    // A removed boot neither lights up nor takes a click.
    HoverBoot(1);
    EXPECT_EQ(game->hovered, nullptr);
    ClickBoot(1);
    EXPECT_EQ(game->selected, nullptr);
    for (const auto& [a, b] : {std::pair{2, 7}, std::pair{6, 3}}) {
        EXPECT_FALSE(game->won);
        ClickBoot(a);
        ClickBoot(b);
    }
    EXPECT_TRUE(game->won) << "one boot is left";
    EXPECT_TRUE(game->boots[4]->bag.enabled);
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");

    // A new run re-enables, dims and unlights every boot (the cursor left on the floor lights none).
    MoveTo(500, 200);
    game->Show();
    GameFrame(0.02F);
    for (cGameObject* boot : game->boots) {
        EXPECT_TRUE(boot->bag.enabled) << boot->name;
        EXPECT_FALSE(GlowShown(*boot)) << boot->name;
        EXPECT_FLOAT_EQ(boot->transform.localColor.r, 0.7F) << boot->name;
    }
    EXPECT_EQ(game->selected, nullptr);
    EXPECT_FALSE(game->won);
}

TEST_F(BootsTest, ABootOfAnotherPairCancelsAndANewPairNeedsAThirdClick)
{
    auto* game = StartGame<cMiniGameBoots>("l05_mg_boots");
    ASSERT_NE(game, nullptr);
    ClickBoot(1);
    ClickBoot(2);
    EXPECT_EQ(game->selected, nullptr) << "the other pair's boot is not chosen";
    EXPECT_FALSE(GlowShown(*game->boots[0]));
    EXPECT_FALSE(GlowShown(*game->boots[1]));
    EXPECT_TRUE(game->boots[0]->bag.enabled);
    ClickBoot(2);
    EXPECT_EQ(game->selected, game->boots[1]);
    // Empty floor cancels too.
    Click(500, 200);
    EXPECT_EQ(game->selected, nullptr);
    EXPECT_FALSE(GlowShown(*game->boots[1]));
    EXPECT_FALSE(game->closed) << "a click inside the frame";
}

TEST_F(BootsTest, TheLowestNumberedBootUnderTheCursorIsHoveredAndLit)
{
    auto* game = StartGame<cMiniGameBoots>("l05_mg_boots");
    ASSERT_NE(game, nullptr);
    // Boot 6 moved over boot 2, nearer to the eye: boot 2 still wins.
    cMatrix over = game->boots[1]->transform.localMatrix;
    over.m[3][2] -= 4.0F;
    game->boots[5]->transform.SetLocalMatrix(over);
    HoverBoot(2);
    EXPECT_EQ(game->hovered, game->boots[1]);
    EXPECT_FLOAT_EQ(game->boots[1]->transform.localColor.r, 1.0F);
    EXPECT_FLOAT_EQ(game->boots[5]->transform.localColor.r, 0.7F);
    HoverBoot(3);
    EXPECT_EQ(game->hovered, game->boots[2]);
    EXPECT_FLOAT_EQ(game->boots[1]->transform.localColor.r, 0.7F) << "the boot left is dimmed again";
}

} // namespace
