// Iron heat: the rule table as data, and on the sample iron the order of play to the win, the clicks a playing
// clip holds back, the held item that reaches the rules before the tray takes it home, and a restart.

#include "engine/graphics/cursor_manager.h"
#include "game/minigames/item_tray.h"
#include "game/minigames/mini_game_iron_heat.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

namespace {
using minigame_test::MiniGameTest;
using cIron = cMiniGameIronHeat;
using sFlags = cIron::sFlags;

TEST(IronHeatRules, EachClickOnAHotSpotHasItsOutcome)
{
    // hook open, door open, lid open, charcoal in, paper in
    const sFlags none{};
    const sFlags hook{true, false, false, false, false};
    const sFlags door{true, true, false, false, false};
    const sFlags lid{false, false, true, false, false};
    const sFlags coal{false, false, false, true, false};
    const sFlags ready{true, true, false, true, true};
    const struct
    {
        cIron::eSpot spot;
        sFlags flags;
        const char* held;
        const char* sound;
        const char* clip;
        sFlags after;
        bool used;
    } rows[] = {
        {cIron::kHookZone, none, "", "open_hook", "hook_open", hook, false},
        {cIron::kHookZone, hook, "", "close_hook", "hook_close", none, false},
        {cIron::kHookZone, door, "", "", "", door, false}, // the hook is held while the door is open
        {cIron::kDoor, none, "", "", "", none, false},     // the door waits for the hook
        {cIron::kDoor, hook, "", "open_door", "door_open", door, false},
        {cIron::kDoor, door, "", "close_door", "door_close", hook, false},
        {cIron::kLid, none, "", "open_iron", "cap_open", lid, false},
        {cIron::kLid, lid, "", "close_iron", "cap_close", none, false},
        {cIron::kLid, coal, "", "", "", coal, false}, // locked once the charcoal is in
        {cIron::kLidZone, lid, "charcoal", "coal", "charcoal", coal, true},
        {cIron::kLidZone, lid, "paper", "", "", lid, false},
        {cIron::kLidZone, none, "charcoal", "", "", none, false},
        {cIron::kChamberZone, door, "paper", "paper", "paper", sFlags{true, true, false, false, true}, true},
        {cIron::kChamberZone, door, "match", "", "", door, false}, // the match before the paper and charcoal
        {cIron::kChamberZone, sFlags{true, true, false, false, true}, "match", "", "",
         sFlags{true, true, false, false, true}, false},
        {cIron::kChamberZone, ready, "match", "fire", "win", ready, true},
        {cIron::kChamberZone, hook, "paper", "", "", hook, false}, // behind a shut door
        {cIron::kOther, ready, "match", "", "", ready, false},
    };
    int n = 0;
    for (const auto& row : rows) {
        const cIron::sOutcome out = cIron::Rule(row.spot, row.flags, row.held);
        EXPECT_EQ(out.sound, row.sound) << "row " << n;
        EXPECT_EQ(out.clip, row.clip) << "row " << n;
        EXPECT_EQ(out.flags, row.after) << "row " << n;
        EXPECT_EQ(out.itemUsed, row.used) << "row " << n;
        ++n;
    }
    EXPECT_EQ(cIron::Rule(cIron::kChamberZone, ready, "match").first, "fire");
    EXPECT_EQ(cIron::Rule(cIron::kLid, none, "").lidZone, 1);
    EXPECT_EQ(cIron::Rule(cIron::kLid, lid, "").lidZone, 0);
    EXPECT_TRUE(cIron::Rule(cIron::kLidZone, lid, "charcoal").lockLid);
}

// The sample iron: the hook's zone at (490, 270), the door at (370, 290), the chamber behind it at (400, 270) once
// the door is open, the lid at (520, 445) with its zone below; the tray's charcoal, paper and match at x 210.
constexpr int kItemX = 210;
constexpr int kCharcoalY = 460;
constexpr int kPaperY = 350;
constexpr int kMatchY = 240;

class IronHeatTest : public MiniGameTest
{
public:
    void ClickAndWait(int x, int y)
    {
        Click(x, y);
        Run(1.0F);
    }
};

TEST_F(IronHeatTest, LitInTheRightOrderTheIronIsWon)
{
    auto* game = StartGame<cIron>("l01_mg_iron_heat");
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->broken);
    ASSERT_EQ(game->tray->items.size(), 3U);
    ClickAndWait(370, 290);
    EXPECT_FALSE(game->flags.doorOpen) << "the hook holds the door";
    ClickAndWait(490, 270);
    EXPECT_TRUE(game->flags.hookOpen);
    ClickAndWait(370, 290);
    EXPECT_TRUE(game->flags.doorOpen);
    // The match before the charcoal goes back to the tray.
    Click(kItemX, kMatchY);
    ASSERT_EQ(game->tray->heldName, "match");
    ClickAndWait(400, 270);
    EXPECT_EQ(game->tray->held, nullptr);
    EXPECT_TRUE(game->tray->items[2]->bag.visible);
    EXPECT_EQ(game->pending, "");
    ClickAndWait(520, 445);
    EXPECT_TRUE(game->flags.lidOpen);
    Click(kItemX, kCharcoalY);
    ASSERT_EQ(game->tray->heldName, "charcoal");
    Click(520, 445);
    EXPECT_TRUE(game->flags.charcoalIn) << "the held charcoal reached the rules before the tray sent it home";
    EXPECT_EQ(game->tray->held, nullptr);
    EXPECT_FALSE(game->tray->items[0]->bag.visible) << "used, it went home hidden";
    Run(1.2F);
    EXPECT_EQ(game->pending, "") << "the lid closed after the charcoal";
    EXPECT_FALSE(game->lid->bag.enabled);
    ClickAndWait(520, 445);
    EXPECT_FALSE(game->flags.lidOpen) << "the lid stays locked";
    Click(kItemX, kPaperY);
    ClickAndWait(400, 270);
    EXPECT_TRUE(game->flags.paperIn);
    Click(kItemX, kMatchY);
    Click(400, 270);
    EXPECT_EQ(game->pending, "win");
    EXPECT_FALSE(game->won) << "the fire burns first";
    Run(1.5F);
    EXPECT_TRUE(game->won);
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");
}

TEST_F(IronHeatTest, AClickWaitsForThePlayingClipAndARestartStartsOver)
{
    auto* game = StartGame<cIron>("l01_mg_iron_heat");
    ASSERT_NE(game, nullptr);
    MoveTo(490, 270);
    EXPECT_EQ(cCursorManager::Instance().GetCurrentName(), "light") << "over a hot spot";
    Click(490, 270);
    EXPECT_TRUE(game->flags.hookOpen);
    EXPECT_EQ(game->pending, "hook_open");
    Click(490, 270);
    EXPECT_TRUE(game->flags.hookOpen) << "the hook's clip still plays";
    Run(1.0F);
    Click(370, 290);
    EXPECT_TRUE(game->flags.doorOpen);
    Run(1.0F);
    MoveTo(700, 600);
    EXPECT_EQ(cCursorManager::Instance().GetCurrentName(), "cursor");
    ClickAndWait(788, 158);
    GameFrame(0.02F);
    EXPECT_TRUE(game->leftButton->bag.enabled);
    EXPECT_FALSE(game->rightButton->bag.enabled);
    Click(kItemX, kPaperY);
    ClickAndWait(400, 270);
    EXPECT_TRUE(game->flags.paperIn);
    const cMatrix first = game->savedIron;
    game->Close();
    Run(0.5F);
    game->Show();
    GameFrame(0.02F);
    EXPECT_EQ(game->flags, sFlags{});
    EXPECT_EQ(game->pending, "");
    EXPECT_EQ(game->iron->transform.localMatrix, first);
    EXPECT_FALSE(game->leftButton->bag.enabled) << "the first view";
    EXPECT_TRUE(game->rightButton->bag.enabled);
    for (cGameObject* item : game->tray->items) {
        EXPECT_TRUE(item->bag.visible) << item->name;
        EXPECT_EQ(item->Parent(), game->tray->container) << item->name;
    }
    EXPECT_FALSE(game->lidZone->bag.enabled);
}

} // namespace
