// Dashboard: the link values and side matches as tables, and the game won on its sample scene by injected
// clicks, with its misses, its slide back and its last placement on the way.

#include "game/minigames/mini_game_dashboard.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

namespace {
using minigame_test::MiniGameTest;

TEST(DashboardRules, ALinkNamesATargetOfOneToTheSlotCountAndItsSides)
{
    const struct
    {
        const char* value;
        bool read;
        std::size_t neighbour;
        int sides;
    } cases[] = {
        {"2", true, 1, SIDES_LEFT_LEFT},
        {"2,lr", true, 1, SIDES_LEFT_RIGHT},
        {"3,rl", true, 2, SIDES_RIGHT_LEFT},
        {"4,xx", true, 3, SIDES_RIGHT_RIGHT},
        {"1,ll", true, 0, SIDES_LEFT_LEFT},
        {"1,", true, 0, SIDES_RIGHT_RIGHT},
        {"0", false, 0, 0},
        {"99", false, 0, 0},
        {"5,lr", false, 0, 0},
        {"", false, 0, 0},
        {"-1", false, 0, 0},
    };
    for (const auto& c : cases) {
        std::size_t neighbour = 77;
        int sides = -1;
        EXPECT_EQ(ParseDashboardLink(c.value, 4, neighbour, sides), c.read) << c.value;
        if (c.read) {
            EXPECT_EQ(neighbour, c.neighbour) << c.value;
            EXPECT_EQ(sides, c.sides) << c.value;
        }
    }
}

TEST(DashboardRules, SidesMatchByTheirSecondCharacterAndShortValuesOnlyEachOther)
{
    const struct
    {
        const char* a;
        const char* b;
        bool match;
    } cases[] = {
        {"a1", "b1", true}, {"a1", "a2", false}, {"x0", "g0", true}, {"a12", "b1", true}, {"", "", true},
        {"a", "", true},    {"a", "b", true},    {"a", "b1", false}, {"", "x1", false},   {"x1", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SidesMatch(c.a, c.b), c.match) << '"' << c.a << "\" \"" << c.b << '"';
    }
}

// The slots' middles: the targets along the dashboard, the homes along the tray below; part n starts at home n - 2.
constexpr int kSlotX[] = {290, 430, 570, 710};
constexpr int kTargetY = 516;
constexpr int kHomeY = 248;

class DashboardTest : public MiniGameTest
{
protected:
    cMiniGameDashboard* Begin()
    {
        auto* game = StartGame<cMiniGameDashboard>("l04_1_mg_dashboard");
        if (game != nullptr) {
            EXPECT_FALSE(game->broken);
            EXPECT_EQ(game->parts.size(), 4U);
            EXPECT_EQ(game->targets.size(), 4U);
        }
        return game;
    }
    cGameObject* Part(cMiniGameDashboard& game, int n) { return game.parts[static_cast<std::size_t>(n - 3)]; }
    void ClickTarget(int k) { Click(kSlotX[k - 1], kTargetY); }
    void ClickHome(int k) { Click(kSlotX[k - 1], kHomeY); }
    bool Played(cMiniGameDashboard& game, const char* event)
    {
        return cSoundPlayer::Instance().HasSound(game.sounds[event]);
    }
};

TEST_F(DashboardTest, ThePartsFitOnlyWhereTheirSidesJoinAndTheLastOneWins)
{
    cMiniGameDashboard* game = Begin();
    ASSERT_NE(game, nullptr);
    cSoundPlayer& sounds = cSoundPlayer::Instance();
    ASSERT_EQ(game->links.size(), 4U);
    EXPECT_EQ(game->links[1].size(), 2U);
    EXPECT_EQ(game->links[1][0].neighbour, game->targets[0]);
    EXPECT_EQ(game->links[1][0].sides, SIDES_LEFT_RIGHT);

    // Every neighbour empty: any part fits anywhere.
    for (cGameObject* slot : game->targets) {
        for (cGameObject* part : game->parts) {
            EXPECT_TRUE(game->FitsSlot(*slot, *part)) << slot->name << " " << part->name;
        }
    }
    ClickHome(2);
    ASSERT_EQ(game->held, Part(*game, 4));
    sounds.Clear();
    ClickTarget(1);
    EXPECT_EQ(Part(*game, 4)->Parent(), game->targets[0]);
    EXPECT_EQ(game->held, nullptr);
    EXPECT_TRUE(Played(*game, "put"));
    // Only what joins part 4's flat right edge fits beside it; slot 3 has no occupied neighbour yet.
    EXPECT_FALSE(game->FitsSlot(*game->targets[1], *Part(*game, 3)));
    EXPECT_TRUE(game->FitsSlot(*game->targets[1], *Part(*game, 5)));
    EXPECT_TRUE(game->FitsSlot(*game->targets[2], *Part(*game, 3)));

    // A part that does not join: "error", and it stays in hand; so on the empty table.
    ClickHome(1);
    ASSERT_EQ(game->held, Part(*game, 3));
    sounds.Clear();
    ClickTarget(2);
    EXPECT_TRUE(Played(*game, "error"));
    EXPECT_EQ(game->held, Part(*game, 3));
    sounds.Clear();
    Click(512, 400);
    EXPECT_TRUE(Played(*game, "error"));
    EXPECT_FALSE(Played(*game, "put"));
    EXPECT_EQ(game->held, Part(*game, 3));

    // A right click lets it slide home in 0.5 s; a second one during the slide changes nothing.
    Click(512, 400, 1);
    const float timer = game->slideTimer;
    const cVector3d start = game->slideStart;
    EXPECT_GT(timer, 0.0F);
    EXPECT_GT(start.Length(), 50.0F);
    Click(300, 380, 1);
    EXPECT_EQ(game->slideStart, start);
    EXPECT_FLOAT_EQ(game->slideTimer, timer - 0.06F) << "three frames of 0.02 s, no restart";
    EXPECT_EQ(game->held, Part(*game, 3));
    Run(0.5F);
    EXPECT_EQ(game->held, nullptr);
    EXPECT_EQ(Part(*game, 3)->Parent(), game->homes[0]);
    EXPECT_EQ(Part(*game, 3)->transform.localMatrix, cMatrix::Identity());

    // Taken up and put back into its own slot, a part is always accepted.
    ClickTarget(1);
    ASSERT_EQ(game->held, Part(*game, 4));
    EXPECT_TRUE(game->FitsSlot(*game->targets[0], *Part(*game, 4)));
    ClickTarget(1);
    EXPECT_EQ(Part(*game, 4)->Parent(), game->targets[0]);

    // A new run: every part home; then the chain 5, 3, 6, 4.
    game->Show();
    GameFrame(0.02F);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(game->parts[i]->Parent(), game->homes[i]);
    }
    const int solution[] = {5, 3, 6, 4};
    for (int k = 1; k <= 4; ++k) {
        sounds.Clear();
        ClickHome(solution[k - 1] - 2);
        ClickTarget(k);
        ASSERT_EQ(Part(*game, solution[k - 1])->Parent(), game->targets[static_cast<std::size_t>(k - 1)]) << k;
        EXPECT_EQ(Played(*game, "put"), k < 4) << k;
    }
    EXPECT_TRUE(game->won);
    EXPECT_TRUE(Played(*game, "victory"));
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");
}

TEST_F(DashboardTest, ALinkToNoTargetIsSkipped)
{
    cMiniGameDashboard* game = Begin();
    ASSERT_NE(game, nullptr);
    cGameObject& slot = *game->targets[3];
    slot.bag.SetProperty("link1", "9");
    slot.bag.SetProperty("link2", "1,rr");
    slot.bag.SetProperty("link3", "0,ll");
    testing::internal::CaptureStderr();
    game->ReadLinks(slot);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(game->links.size(), 5U);
    ASSERT_EQ(game->links.back().size(), 1U);
    EXPECT_EQ(game->links.back()[0].neighbour, game->targets[0]);
    EXPECT_EQ(game->links.back()[0].sides, SIDES_RIGHT_RIGHT);
    EXPECT_NE(log.find("'9' names no target slot"), std::string::npos) << log;
    EXPECT_NE(log.find("'0,ll' names no target slot"), std::string::npos) << log;
}

} // namespace
