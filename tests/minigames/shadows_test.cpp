// Shadows won on its sample scene: the buttons in their order, then the red button; and what a press does at
// each step on the way.

#include "engine/scene/object_motion.h"
#include "game/minigames/mini_game_shadows.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

namespace {
using minigame_test::MiniGameTest;

// The buttons' middles by number: they lie out of their order along the tray.
constexpr int kButtonX[] = {0, 510, 250, 640, 380};
constexpr int kButtonY = 198;
constexpr int kWinX = 790;

class ShadowsTest : public MiniGameTest
{
protected:
    cMiniGameShadows* Begin()
    {
        auto* game = StartGame<cMiniGameShadows>("l04_1_mg_shadows");
        if (game != nullptr) {
            EXPECT_FALSE(game->broken);
            EXPECT_EQ(game->buttons.size(), 4U);
        }
        return game;
    }
    bool Played(cMiniGameShadows& game, const char* event)
    {
        return cSoundPlayer::Instance().HasSound(game.sounds[event]);
    }
    void Press(int n) { Click(kButtonX[n], kButtonY); }
};

TEST_F(ShadowsTest, TheButtonsInTheirOrderThenTheRedButtonWinTwoSecondsLater)
{
    cMiniGameShadows* game = Begin();
    ASSERT_NE(game, nullptr);
    cSoundPlayer& sounds = cSoundPlayer::Instance();
    EXPECT_TRUE(game->hierarchy->FindChild("shadow_1")->motion->IsCurrent("show1"));

    // Button 2 before button 1: only "correct", nothing changes.
    sounds.Clear();
    Press(2);
    EXPECT_TRUE(Played(*game, "correct"));
    EXPECT_FALSE(Played(*game, "change"));
    EXPECT_EQ(game->step, 0U);
    EXPECT_TRUE(game->buttons[1]->bag.visible);

    for (int n = 1; n <= 3; ++n) {
        Press(n);
        EXPECT_EQ(game->step, static_cast<std::size_t>(n));
        EXPECT_FALSE(game->buttons[n - 1]->bag.visible);
    }
    EXPECT_TRUE(game->hierarchy->FindChild("shadow_4")->motion->IsCurrent("show4"));
    // The press on the last button is no miss of the red button.
    sounds.Clear();
    Press(4);
    EXPECT_EQ(game->step, 4U);
    EXPECT_TRUE(Played(*game, "change"));
    EXPECT_FALSE(Played(*game, "error"));
    EXPECT_TRUE(game->hierarchy->FindChild("shadow_5")->motion->IsCurrent("show5"));
    // A miss after the last button.
    sounds.Clear();
    Press(1);
    EXPECT_TRUE(Played(*game, "error"));
    EXPECT_FALSE(Played(*game, "correct"));
    EXPECT_FALSE(game->won);

    sounds.Clear();
    Click(kWinX, kButtonY);
    EXPECT_TRUE(Played(*game, "red_button"));
    EXPECT_FALSE(Played(*game, "victory")) << "no victory sound";
    EXPECT_TRUE(game->won);
    EXPECT_FALSE(game->winButton->bag.visible);
    EXPECT_TRUE(game->winPressed->bag.visible);
    EXPECT_FALSE(cMiniGameEffect::Get()->bag.visible) << "no overlay";
    // The click's own frame already counted 0.02 s.
    Run(1.9F);
    EXPECT_FALSE(game->closed);
    ASSERT_TRUE(RunUntilClosed(*game, 0.2F));
    EXPECT_EQ(game->result, "win");

    // A restart shows every button again and begins with the first picture.
    game->Show();
    GameFrame(0.02F);
    EXPECT_EQ(game->step, 0U);
    EXPECT_EQ(game->result, "");
    for (cGameObject* button : game->buttons) {
        EXPECT_TRUE(button->bag.visible) << button->name;
    }
    EXPECT_TRUE(game->winButton->bag.visible);
    EXPECT_FALSE(game->winPressed->bag.visible);
    EXPECT_TRUE(game->hierarchy->FindChild("shadow_1")->motion->IsCurrent("show1"));
    EXPECT_EQ(game->hierarchy->FindChild("shadow_5")->transform.localColor.a, 0.0F);
}

TEST_F(ShadowsTest, WithoutButtonsTheFirstClickOnTheRedButtonWins)
{
    cMiniGameShadows* game = Begin();
    ASSERT_NE(game, nullptr);
    game->buttons.clear();
    game->Show();
    GameFrame(0.02F);
    Click(kWinX, kButtonY);
    EXPECT_TRUE(game->won);
    ASSERT_TRUE(RunUntilClosed(*game, 2.1F));
    EXPECT_EQ(game->result, "win");
}

} // namespace
