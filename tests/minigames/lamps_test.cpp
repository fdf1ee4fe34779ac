// Lamps: the glide as a table, and the game won on its sample scene by drags, with the line choice at a crossing,
// a lamp going dark and a restart on the way.

#include "engine/scene/object_motion.h"
#include "game/minigames/mini_game_lamps.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
using minigame_test::MiniGameTest;

TEST(LampsGlide, AReleasedLineGlidesToTheRestOfItsQuarterBand)
{
    const struct
    {
        float from;
        float rest;
    } cases[] = {{0.2F, 0.0F}, {0.25F, 0.5F}, {0.3F, 0.5F}, {0.49F, 0.5F}, {0.5F, 0.5F},
                 {0.6F, 0.5F}, {0.75F, 1.0F}, {0.9F, 1.0F}, {1.0F, 1.0F},  {0.0F, 0.0F}};
    for (const auto& c : cases) {
        float t = c.from;
        int frames = 0;
        while (t != 0.0F && t != 0.5F && t != 1.0F && frames < 100) {
            const float next = GlideStep(t, 0.02F);
            EXPECT_LE(std::fabs(next - t), 1.5F * 0.02F + 1e-6F) << c.from;
            t = next;
            ++frames;
        }
        EXPECT_EQ(t, c.rest) << c.from;
        // At 1.5 clip units a second, within a frame of the time the distance needs.
        EXPECT_LE(frames, static_cast<int>(std::ceil(std::fabs(c.rest - c.from) / 0.03F)) + 1) << c.from;
    }
}

class LampsTest : public MiniGameTest
{
protected:
    cMiniGameLamps* Begin()
    {
        auto* game = StartGame<cMiniGameLamps>("l08_1_mg_lamps");
        if (game != nullptr) {
            EXPECT_FALSE(game->broken);
        }
        return game;
    }
    static std::vector<cGameObject*> AllChips(cMiniGameLamps& game)
    {
        std::vector<cGameObject*> chips = game.plainChips;
        chips.insert(chips.end(), {game.redChips[0], game.blueChips[0], game.greenChips[0]});
        return chips;
    }
    static cVector3d At(cGameObject& object) { return object.transform.worldMatrix.GetTranslation(); }
    // A chip standing on that line alone.
    cGameObject* ChipOnlyOn(cMiniGameLamps& game, std::size_t line)
    {
        for (cGameObject* chip : AllChips(game)) {
            int on = 0;
            for (std::size_t l = 0; l < 3; ++l) {
                on += game.FindPointUnder(*chip, l) != nullptr ? 1 : 0;
            }
            if (on == 1 && game.FindPointUnder(*chip, line) != nullptr) {
                return chip;
            }
        }
        return nullptr;
    }
    // Presses at the point, moves by (dx, dy) in steps of at most 25 units, lets go and waits for the glide.
    void DragFrom(const cVector3d& from, float dx, float dy)
    {
        const int x = static_cast<int>(std::lround(from.x));
        const int y = static_cast<int>(std::lround(from.y));
        MoveTo(x, y);
        platform::input::InjectMouseButton(0, true);
        GameFrame(0.02F);
        const int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy)) / 25.0F));
        for (int i = 1; i <= steps; ++i) {
            platform::input::InjectMouseMotion(
                x + static_cast<int>(std::lround(dx * static_cast<float>(i) / static_cast<float>(steps))),
                768 - (y + static_cast<int>(std::lround(dy * static_cast<float>(i) / static_cast<float>(steps)))), 1,
                1);
            GameFrame(0.02F);
        }
        platform::input::InjectMouseButton(0, false);
        GameFrame(0.02F);
    }
    void WaitForRest(cMiniGameLamps& game)
    {
        for (int i = 0; i < 200 && game.state != cMiniGameLamps::STATE_IDLE; ++i) {
            GameFrame(0.02F);
        }
        // Once won, the game takes no more input, the release of the winning drag included.
        EXPECT_TRUE(game.state == cMiniGameLamps::STATE_IDLE || game.won) << game.state;
    }
    // One rest further (steps 1) or back (-1) along the line: 100 units of drag are half a clip.
    void MoveLine(cMiniGameLamps& game, std::size_t line, int steps)
    {
        cGameObject* chip = ChipOnlyOn(game, line);
        ASSERT_NE(chip, nullptr) << "line " << line + 1;
        const float d = 100.0F * static_cast<float>(steps);
        DragFrom(At(*chip), line == 2 ? 0.0F : d, line == 2 ? -d : 0.0F);
        WaitForRest(game);
    }
    float LineTime(cMiniGameLamps& game, const char* clip)
    {
        return game.lines[0][0]->Parent()->motion->GetTimeIfCurrent(clip);
    }
};

TEST_F(LampsTest, DragsFoundByASearchOverTheLayoutLightEveryLamp)
{
    cMiniGameLamps* game = Begin();
    ASSERT_NE(game, nullptr);
    const cVector3d red = At(*game->redChips[0]);
    EXPECT_NEAR(red.x, 410.0F, 0.5F);

    // The drags of a breadth-first search over the sample's rests: line 3 down, line 1 right (carrying the blue
    // chip from the crossing), line 2 right (the green chip onto the lower crossing), line 3 down (red and green
    // into their lamps), line 1 right (blue into its lamp).
    MoveLine(*game, 2, 1);
    EXPECT_FLOAT_EQ(LineTime(*game, "line3"), 0.5F);
    MoveLine(*game, 0, 1);
    EXPECT_NEAR(At(*game->blueChips[0]).x, 550.0F, 0.5F) << "carried from the crossing by line 1";
    MoveLine(*game, 1, 1);
    MoveLine(*game, 2, 1);
    EXPECT_TRUE(game->redLamps[0]->bag.visible);
    EXPECT_TRUE(game->greenLamps[0]->bag.visible);
    EXPECT_FALSE(game->won);
    // A lamp goes dark as soon as its chip leaves it.
    MoveLine(*game, 2, -1);
    EXPECT_FALSE(game->redLamps[0]->bag.visible);
    MoveLine(*game, 2, 1);
    EXPECT_TRUE(game->redLamps[0]->bag.visible);
    MoveLine(*game, 0, 1);
    EXPECT_TRUE(game->blueLamps[0]->bag.visible);
    EXPECT_TRUE(game->won);
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");

    // A restart puts every chip on its start point and every line at its start.
    game->Show();
    GameFrame(0.02F);
    EXPECT_EQ(game->redChips[0]->Parent(), game->points[0]);
    EXPECT_EQ(game->greenChips[0]->Parent(), game->points[12]);
    EXPECT_EQ(game->plainChips[9]->Parent(), game->points[11]);
    for (const char* clip : {"line1", "line2", "line3"}) {
        EXPECT_EQ(LineTime(*game, clip), 0.0F) << clip;
    }
    EXPECT_NEAR(At(*game->redChips[0]).x, 410.0F, 0.5F);
    EXPECT_FALSE(game->redLamps[0]->bag.visible);
}

TEST_F(LampsTest, ADragStepMovesAtMostHalfAClipAndAChipOnNoLineMovesLine3)
{
    cMiniGameLamps* game = Begin();
    ASSERT_NE(game, nullptr);
    cGameObject* red = game->redChips[0];
    MoveTo(410, 410);
    platform::input::InjectMouseButton(0, true);
    GameFrame(0.02F);
    EXPECT_EQ(game->state, cMiniGameLamps::STATE_DRAGGING);
    EXPECT_EQ(game->lineName, "line1");
    platform::input::InjectMouseMotion(410 + 300, 768 - 410, 1, 1);
    GameFrame(0.02F);
    EXPECT_FLOAT_EQ(LineTime(*game, "line1"), 0.5F) << "300 units in one step still move half a clip";
    platform::input::InjectMouseButton(0, false);
    GameFrame(0.02F);
    WaitForRest(*game);
    EXPECT_NEAR(At(*red).x, 480.0F, 0.5F);

    // A chip lifted off every line still reaches the pressed state; the drag then moves line 3.
    cGameObject* loose = game->plainChips[0];
    loose->hierarchy->SetParent(game, false);
    cMatrix away;
    away.MakeTranslation(700.0F, 600.0F, 8.0F);
    loose->transform.SetLocalMatrix(away);
    GameFrame(0.02F);
    MoveTo(700, 600);
    platform::input::InjectMouseButton(0, true);
    GameFrame(0.02F);
    EXPECT_EQ(game->state, cMiniGameLamps::STATE_PRESSED);
    platform::input::InjectMouseMotion(740, 768 - 600, 1, 1);
    GameFrame(0.02F);
    EXPECT_EQ(game->lineName, "line3") << "a sideways drag, yet the chip is on no line";
    platform::input::InjectMouseButton(0, false);
    GameFrame(0.02F);
}

} // namespace
