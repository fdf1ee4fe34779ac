// Keys won on its sample scene: the twin cursors held inside the changed picture, the nearer of two pickables
// taken, items fading with the found effect in both pictures, keys flying to their hooks, and a restart that
// leaves nothing in flight.

#include "engine/graphics/cursor_manager.h"
#include "engine/scene/text_controller.h"
#include "engine/scene/text_object.h"
#include "game/minigames/mini_game_keys.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
using minigame_test::MiniGameTest;

struct sAt
{
    int x;
    int y;
};

// The changed picture spans x 528..868 and y 150..570; the initial one lies 372 units to its left.
constexpr float kPictureShift = 372.0F;
// Where the rag (item2, nearer) lies over the silver key (key2).
constexpr sAt kRagOverKey = {703, 215};
constexpr sAt kItems[] = {{608, 365}, {kRagOverKey.x, kRagOverKey.y}, {830, 420}, {768, 360}};
constexpr sAt kKeys[] = {{578, 230}, {kRagOverKey.x, kRagOverKey.y}, {828, 240}};
constexpr sAt kHooks[] = {{618, 445}, {698, 445}, {778, 445}};

class KeysTest : public MiniGameTest
{
protected:
    cMiniGameKeys* Begin()
    {
        auto* game = StartGame<cMiniGameKeys>("l08_1_mg_keys");
        if (game != nullptr) {
            EXPECT_FALSE(game->broken);
            EXPECT_EQ(game->itemCount, 4);
            EXPECT_EQ(game->keyCount, 3);
            EXPECT_FALSE(game->closeOnOutsideClick);
        }
        return game;
    }
    static std::u16string Counter(const cMiniGameKeys& game)
    {
        auto* text = dynamic_cast<cTextObject*>(game.counter);
        return text != nullptr ? text->text->text : u"?";
    }
    // The world points of the found effects the panel shows now.
    static std::vector<cVector3d> ShownEffects()
    {
        std::vector<cVector3d> shown;
        for (cGameObject* effect : cGamePanel::Get()->ispy.Effects()) {
            if (effect->bag.visible) {
                shown.push_back(effect->transform.worldMatrix.GetTranslation());
            }
        }
        return shown;
    }
    static cVector3d At(const cGameObject& object) { return object.transform.worldMatrix.GetTranslation(); }
    static bool Near(const cVector3d& p, float x, float y, float tolerance = 0.01F)
    {
        return std::fabs(p.x - x) <= tolerance && std::fabs(p.y - y) <= tolerance;
    }
};

TEST_F(KeysTest, ItemsFadeWithTheFoundEffectInBothPicturesKeysFlyHomeAndThePlacedKeysWin)
{
    cMiniGameKeys* game = Begin();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(cGamePanel::Get(), nullptr);
    cSoundPlayer& sounds = cSoundPlayer::Instance();
    EXPECT_EQ(Counter(*game), u"4");
    EXPECT_TRUE(ShownEffects().empty());

    // Over the rag and the key it covers, the rag is nearer and is taken first.
    sounds.Clear();
    Click(kRagOverKey.x, kRagOverKey.y);
    cGameObject* rag = game->pickables[1];
    cGameObject* silver = game->pickables[game->itemCount + 1];
    EXPECT_FALSE(rag->bag.enabled);
    EXPECT_TRUE(silver->bag.enabled);
    EXPECT_EQ(game->itemsFound, 1);
    EXPECT_EQ(Counter(*game), u"3");
    EXPECT_TRUE(sounds.HasSound(cGamePanel::Get()->ispy.foundSound));
    const std::vector<cVector3d> effects = ShownEffects();
    ASSERT_EQ(effects.size(), 2U);
    EXPECT_TRUE(Near(effects[0], 703.0F, 210.0F)) << effects[0].x << ", " << effects[0].y;
    EXPECT_TRUE(Near(effects[1], 703.0F - kPictureShift, 210.0F)) << effects[1].x << ", " << effects[1].y;
    Run(0.4F);
    EXPECT_NEAR(rag->transform.localColor.a, 0.5F, 0.06F);
    Run(0.5F);
    EXPECT_EQ(rag->transform.localColor.a, 0.0F);
    EXPECT_TRUE(game->fades.empty());
    // A found item is not found again: the same click now takes the key under it.
    sounds.Clear();
    Click(kRagOverKey.x, kRagOverKey.y);
    EXPECT_EQ(game->itemsFound, 1);
    EXPECT_EQ(game->keysPlaced, 1);
    EXPECT_FALSE(silver->bag.enabled);
    EXPECT_TRUE(sounds.HasSound(game->sounds["key"]));
    EXPECT_FALSE(sounds.HasSound(cGamePanel::Get()->ispy.foundSound));
    EXPECT_FLOAT_EQ(At(*silver).z, At(*game->keyPlaces[1]).z);

    // Every item found does not win.
    for (int i : {0, 2, 3}) {
        Click(kItems[i].x, kItems[i].y);
    }
    EXPECT_EQ(game->itemsFound, 4);
    EXPECT_EQ(Counter(*game), u"0");
    EXPECT_FALSE(game->won);
    // 220 units from the floor to its hook at 500 units a second.
    Run(0.3F);
    EXPECT_TRUE(Near(At(*silver), kHooks[1].x, kHooks[1].y, 0.001F));
    EXPECT_TRUE(game->moves.empty());

    Click(kKeys[0].x, kKeys[0].y);
    EXPECT_FALSE(game->won);
    Click(kKeys[2].x, kKeys[2].y);
    EXPECT_TRUE(game->won) << "the victory does not wait for the flight";
    EXPECT_EQ(game->result, "win");
    EXPECT_TRUE(cMiniGameEffect::Get()->bag.visible);
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Near(At(*game->pickables[game->itemCount + k]), kHooks[k].x, kHooks[k].y, 0.001F)) << k;
    }
    EXPECT_TRUE(cCursorManager::Instance().IsVisible()) << "the mouse cursor is back after the close";
}

TEST_F(KeysTest, TheCursorStopsOneUnitInsideTheChangedPictureAndClicksThereOverTheFrameTheMouseCursorShows)
{
    cMiniGameKeys* game = Begin();
    ASSERT_NE(game, nullptr);
    Run(0.5F);
    cCursorManager& cursors = cCursorManager::Instance();

    MoveTo(700, 400);
    GameFrame(0.02F);
    EXPECT_TRUE(Near(At(*game->cursor), 700.0F, 400.0F));
    EXPECT_FLOAT_EQ(At(*game->cursor).z, cMiniGameKeys::kCursorDepth);
    EXPECT_TRUE(Near(At(*game->twinCursor), 700.0F - kPictureShift, 400.0F));
    EXPECT_TRUE(game->cursor->bag.visible);
    EXPECT_TRUE(game->twinCursor->bag.visible);
    EXPECT_FALSE(cursors.IsVisible());

    const struct
    {
        sAt mouse;
        float x;
        float y;
    } clamps[] = {
        {{1000, 700}, 867.0F, 569.0F},
        {{1000, 20}, 867.0F, 151.0F},
        {{700, 20}, 700.0F, 151.0F},
    };
    for (const auto& row : clamps) {
        MoveTo(row.mouse.x, row.mouse.y);
        GameFrame(0.02F);
        EXPECT_TRUE(Near(At(*game->cursor), row.x, row.y)) << row.mouse.x << ", " << row.mouse.y;
        EXPECT_TRUE(Near(At(*game->twinCursor), row.x - kPictureShift, row.y));
        EXPECT_FALSE(cursors.IsVisible()) << "the right and lower edges lie under no frame";
    }

    // Towards the initial picture the cursor stops under the frame between the two: the mouse cursor shows.
    MoveTo(300, 400);
    GameFrame(0.02F);
    EXPECT_TRUE(Near(At(*game->cursor), 529.0F, 400.0F));
    EXPECT_TRUE(cursors.IsVisible());
    EXPECT_FALSE(game->cursor->bag.visible);
    EXPECT_FALSE(game->twinCursor->bag.visible);
    // A click there is no outside click.
    Click(300, 400);
    EXPECT_FALSE(game->closed);

    // While a dialog has the input, the mouse cursor shows too.
    MoveTo(700, 400);
    EXPECT_FALSE(cursors.IsVisible());
    dialogs->Show();
    game->StartDialog("special", "wrong1");
    ASSERT_TRUE(dialogs->IsActive());
    Run(1.0F);
    EXPECT_TRUE(cursors.IsVisible());
    EXPECT_FALSE(game->cursor->bag.visible);
    dialogs->OnSkip(nullptr);
    for (int i = 0; i < 100 && dialogs->IsActive(); ++i) {
        dialogs->Update(0.1F);
    }
    ASSERT_FALSE(dialogs->IsActive());
    GameFrame(0.02F);
    GameFrame(0.02F);
    EXPECT_TRUE(game->bag.enabled);
    EXPECT_FALSE(cursors.IsVisible());
    EXPECT_TRUE(game->cursor->bag.visible);

    // An apple moved onto the right edge is clicked at the stopped point, though the mouse is far beyond it.
    cGameObject* apple = game->pickables[3];
    cMatrix edge = apple->transform.localMatrix;
    edge.SetRow(3, cVector3d(885.0F, 300.0F, 6.0F));
    apple->transform.SetLocalMatrix(edge);
    GameFrame(0.02F);
    Click(1000, 300);
    EXPECT_FALSE(apple->bag.enabled) << "its left edge at 865 lies within 867";
    EXPECT_EQ(game->itemsFound, 1);
}

TEST_F(KeysTest, ARestartDuringAFlightLeavesEveryPickableAtItsStart)
{
    cMiniGameKeys* game = Begin();
    ASSERT_NE(game, nullptr);
    cGameObject* gold = game->pickables[game->itemCount];
    cGameObject* cup = game->pickables[0];
    Click(kKeys[0].x, kKeys[0].y);
    Click(kItems[0].x, kItems[0].y);
    ASSERT_FALSE(game->moves.empty());
    ASSERT_FALSE(game->fades.empty());
    game->Close();
    EXPECT_TRUE(cCursorManager::Instance().IsVisible());
    GameFrame(0.02F);
    game->Show();
    for (int i = 0; i < 25; ++i) {
        GameFrame(0.02F);
    }
    EXPECT_TRUE(Near(At(*gold), kKeys[0].x, kKeys[0].y)) << At(*gold).x << ", " << At(*gold).y;
    EXPECT_TRUE(gold->bag.enabled);
    EXPECT_EQ(cup->transform.localColor.a, 1.0F);
    EXPECT_TRUE(cup->bag.enabled);
    EXPECT_EQ(game->keysPlaced, 0);
    EXPECT_EQ(game->itemsFound, 0);
    EXPECT_EQ(Counter(*game), u"4");
    EXPECT_EQ(game->result, "");
}

} // namespace
