// Map on the sample scene: the random start angle, the turns and their wrap, the drag with its clamp, and the win
// that waits for the release.

#include "engine/foundation/math/random.h"
#include "engine/graphics/graphics.h"
#include "game/minigames/mini_game_map.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using minigame_test::MiniGameTest;

// The piece starts centred at (300, 340), 240 x 280; its buttons' middles lie at (216, 234) and (384, 234), its
// finish point 120 below its middle. The target's middle is at (730, 380).
class MapTest : public MiniGameTest
{
public:
    MapTest() { cGraphics::Instance().SetLogicalScreen(0, 0, 1024, 768); }
    void Press(int x, int y)
    {
        MoveTo(x, y);
        platform::input::InjectMouseButton(0, true);
        GameFrame(0.02F);
    }
    // A latched button shows its release one frame after it is injected.
    void Release()
    {
        platform::input::InjectMouseButton(0, false);
        GameFrame(0.02F);
        GameFrame(0.02F);
    }
    // Held, in steps of at most 40 units.
    void DragTo(int fromX, int fromY, int toX, int toY)
    {
        const int steps = 1 + static_cast<int>(std::hypot(toX - fromX, toY - fromY) / 40.0);
        for (int k = 1; k <= steps; ++k) {
            MoveTo(fromX + (toX - fromX) * k / steps, fromY + (toY - fromY) * k / steps);
        }
    }
    cVector3d PieceAt(cMiniGameMap& game) { return game.piece->transform.worldMatrix.GetTranslation(); }
};

TEST_F(MapTest, TurnedUprightAndDroppedOnTheMarkItWins)
{
    SeedRandomWith(7);
    auto* game = StartGame<cMiniGameMap>("l05_mg_map");
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->broken);
    const float first = game->angle;
    EXPECT_GE(first, 45.0F);
    // Left turns up to 360, which is 0.
    for (int k = static_cast<int>(first / 45.0F); k < 8; ++k) {
        EXPECT_FALSE(game->won);
        Click(216, 234);
    }
    EXPECT_FLOAT_EQ(game->angle, 0.0F);
    EXPECT_FALSE(game->dragging) << "a press on a button on the piece does not drag it";
    EXPECT_EQ(game->map->transform.localMatrix, game->rest);
    Press(300, 420);
    ASSERT_TRUE(game->dragging);
    DragTo(300, 420, 730, 580);
    EXPECT_NEAR(PieceAt(*game).x, 730.0F, 0.01F);
    EXPECT_NEAR(PieceAt(*game).y, 500.0F, 0.01F);
    EXPECT_FALSE(game->won) << "held over the mark";
    Release();
    EXPECT_TRUE(game->won) << "released there";
    EXPECT_EQ(game->result, "win");
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");
}

TEST_F(MapTest, TheTurnsWrapAtZeroAndTheDragStopsAtY70)
{
    SeedRandomWith(3);
    auto* game = StartGame<cMiniGameMap>("l05_mg_map");
    ASSERT_NE(game, nullptr);
    game->angle = 315.0F;
    Click(216, 234);
    EXPECT_FLOAT_EQ(game->angle, 0.0F) << "315 left";
    Click(384, 234);
    EXPECT_FLOAT_EQ(game->angle, 315.0F) << "0 right";
    cMatrix turned;
    turned.MakeRotationZ(315.0F * 0.017453292F);
    EXPECT_EQ(game->map->transform.localMatrix, game->rest * turned);
    Press(300, 420);
    DragTo(300, 420, 300, 5);
    EXPECT_FLOAT_EQ(PieceAt(*game).y, 70.0F);
    DragTo(300, 5, 0, 5);
    EXPECT_FLOAT_EQ(PieceAt(*game).x, 0.0F);
    Release();
    EXPECT_FALSE(game->dragging);
    EXPECT_FALSE(game->closed);
}

TEST_F(MapTest, ARestartDrawsAnEighthTurnAngleAndPutsThePieceAtTheStart)
{
    SeedRandomWith(11);
    auto* game = StartGame<cMiniGameMap>("l05_mg_map");
    ASSERT_NE(game, nullptr);
    bool seen[8] = {};
    for (int run = 0; run < 40; ++run) {
        Press(300, 420);
        DragTo(300, 420, 500, 500);
        Release();
        game->Close();
        Run(0.5F);
        game->Show();
        GameFrame(0.02F);
        const float steps = game->angle / 45.0F;
        ASSERT_FLOAT_EQ(steps, std::round(steps)) << game->angle;
        ASSERT_GE(steps, 1.0F);
        ASSERT_LE(steps, 7.0F);
        seen[static_cast<int>(steps)] = true;
        ASSERT_EQ(game->piece->transform.localMatrix, game->start->transform.localMatrix);
        ASSERT_FALSE(game->dragging);
    }
    for (int k = 1; k < 8; ++k) {
        EXPECT_TRUE(seen[k]) << k * 45;
    }
}

} // namespace
