// Weights: the levels from loads and moves as a table, and on the sample board the moves, swaps and occupants
// with their loads, the eased "down" clip, the win and a restart.

#include "engine/scene/object_motion.h"
#include "game/minigames/mini_game_weights.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

namespace {
using minigame_test::MiniGameTest;
using sMove = cMiniGameWeights::sMove;

TEST(WeightsLevels, LoadsAndTheMovesOfLoadedCellsMakeTheLevels)
{
    const struct
    {
        std::vector<float> loads;
        std::vector<std::vector<sMove>> moves;
        std::vector<float> levels;
        bool solved;
    } rows[] = {
        // Rounding: -1.3 + 0.3 is -0.99999994 in floats, and counts as -1.
        {{-1.3F}, {{{0, 0.3F}}}, {-1.0F}, true},
        {{-1.5F}, {{}}, {-1.5F}, false},
        // An empty cell's moves count for nothing.
        {{0.0F, -2.0F}, {{{1, 5.0F}}, {{0, -1.0F}}}, {-1.0F, -2.0F}, false},
        // The sample's solution.
        {{-1.5F, -0.5F, -2.0F, -1.0F},
         {{{1, -0.5F}}, {{2, 1.0F}}, {{0, 0.25F}}, {{0, 0.25F}}},
         {-1.0F, -1.0F, -1.0F, -1.0F},
         true},
        {{-1.0F, -1.0F}, {{{1, 0.5F}}, {}}, {-1.0F, -0.5F}, false},
    };
    for (const auto& row : rows) {
        const std::vector<float> levels = cMiniGameWeights::Levels(row.loads, row.moves);
        ASSERT_EQ(levels.size(), row.levels.size());
        for (std::size_t i = 0; i < levels.size(); ++i) {
            EXPECT_NEAR(levels[i], row.levels[i], 1e-5F) << "cell " << i;
        }
        EXPECT_EQ(cMiniGameWeights::Solved(levels), row.solved) << row.loads[0];
    }
    EXPECT_NE(cMiniGameWeights::Levels({-1.3F}, {{{0, 0.3F}}})[0], -1.0F) << "the case is not exact in floats";
}

TEST(WeightsMoves, AMoveNamesACellOfTheBoardOrIsRefused)
{
    const struct
    {
        const char* text;
        bool taken;
        std::size_t target;
        float amount;
    } rows[] = {
        {"1 0.5", true, 0, 0.5F},  {"4 -1", true, 3, -1.0F}, {"4.9 2", true, 3, 2.0F},
        {"5 1", false, 0, 0.0F},   {"0 1", false, 0, 0.0F},  {"-3 1", false, 0, 0.0F},
        {"nan 1", false, 0, 0.0F}, {"x", false, 0, 0.0F},    {"1e30 1", false, 0, 0.0F},
    };
    for (const auto& row : rows) {
        sMove move;
        ASSERT_EQ(cMiniGameWeights::ParseMove(row.text, 4, move), row.taken) << row.text;
        if (row.taken) {
            EXPECT_EQ(move.target, row.target) << row.text;
            EXPECT_FLOAT_EQ(move.amount, row.amount) << row.text;
        }
    }
}

// The sample board: holes at x 230, cells at (470, 460), (640, 460), (470, 290) and (640, 290); a weight covers
// 80 x 80 around its place's middle, a cell 130 x 112 and a hole 90 x 90.
class WeightsTest : public MiniGameTest
{
public:
    void ClickOn(cGameObject* object, int dx = 0)
    {
        const cVector3d at = object->transform.worldMatrix.GetTranslation();
        Click(static_cast<int>(at.x) + dx, static_cast<int>(at.y));
    }
    // The weight n, then the place (its edge, off any weight lying there).
    void Put(cMiniGameWeights& game, int weight, cGameObject* place, int edge = 0)
    {
        ClickOn(game.weights[static_cast<std::size_t>(weight - 1)]);
        ClickOn(place, edge);
    }
};

TEST_F(WeightsTest, TheSampleBoardIsSolvedAndARestartPutsEveryWeightBackInItsHole)
{
    auto* game = StartGame<cMiniGameWeights>("l04_mg_weights");
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->broken);
    ASSERT_EQ(game->cells.size(), 4U);
    ASSERT_EQ(game->weights.size(), 4U);
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(game->weights[n]->Parent(), game->holes[n]);
    }
    ClickOn(game->cells[0]);
    EXPECT_EQ(game->selected, nullptr) << "a cell without a weight chosen";
    ClickOn(game->weights[3]);
    EXPECT_EQ(game->selected, game->weights[3]);
    EXPECT_FALSE(game->weights[3]->bag.visible);
    EXPECT_TRUE(game->weightHighlights[3]->bag.visible);
    ClickOn(game->cells[0]);
    EXPECT_EQ(game->weights[3]->Parent(), game->cells[0]);
    EXPECT_TRUE(game->weights[3]->bag.visible);
    Put(*game, 3, game->cells[1]);
    Put(*game, 2, game->cells[2]);
    EXPECT_FALSE(game->won);
    Put(*game, 1, game->cells[3]);
    EXPECT_EQ(game->loads, (std::vector<float>{-1.5F, -0.5F, -2.0F, -1.0F}));
    Run(0.1F);
    EXPECT_TRUE(game->won);
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");

    game->Show();
    GameFrame(0.02F);
    for (std::size_t n = 0; n < 4; ++n) {
        EXPECT_EQ(game->weights[n]->Parent(), game->holes[n]) << n;
        EXPECT_EQ(game->weightHighlights[n]->Parent(), game->holes[n]) << n;
    }
    EXPECT_EQ(game->loads, std::vector<float>(4, 0.0F));
    EXPECT_FALSE(game->won);
}

TEST_F(WeightsTest, TheDownClipMovesAtMostOneSecondPerSecondTowardsTheLevel)
{
    auto* game = StartGame<cMiniGameWeights>("l04_mg_weights");
    ASSERT_NE(game, nullptr);
    cObjectMotion& sink = *game->cells[3]->motion;
    ASSERT_FLOAT_EQ(sink.GetLength("down"), 1.0F);
    EXPECT_NEAR(sink.GetTimeIfCurrent("down"), 0.5F, 0.02F) << "every cell starts at the middle";
    // Weight 2 (mass 2) on cell 4: the level -2 lies at 9/14 of the clip.
    Put(*game, 2, game->cells[3]);
    const float shortly = sink.GetTimeIfCurrent("down");
    EXPECT_GT(shortly, 0.5F);
    EXPECT_LT(shortly, 0.5F + 0.1F);
    Run(1.0F);
    EXPECT_NEAR(sink.GetTimeIfCurrent("down"), 9.0F / 14.0F, 1e-4F);
    // Cell 1 gets the 0.25 of cell 4's move: the level 0.25 lies at 6.75/14.
    EXPECT_NEAR(game->cells[0]->motion->GetTimeIfCurrent("down"), 6.75F / 14.0F, 1e-4F);
}

TEST_F(WeightsTest, ASwapAndAnOccupantSentAwayKeepTheRightLoads)
{
    auto* game = StartGame<cMiniGameWeights>("l04_mg_weights");
    ASSERT_NE(game, nullptr);
    cGameObject* w1 = game->weights[0];
    cGameObject* w2 = game->weights[1];
    Put(*game, 1, game->cells[0]);
    // Weight 2 onto weight 1: they swap places.
    Put(*game, 2, w1);
    EXPECT_EQ(w2->Parent(), game->cells[0]);
    EXPECT_EQ(w1->Parent(), game->holes[1]);
    EXPECT_EQ(game->loads, (std::vector<float>{-2.0F, 0.0F, 0.0F, 0.0F}));
    // Between two cells.
    Put(*game, 1, game->cells[1]);
    Put(*game, 2, w1);
    EXPECT_EQ(w2->Parent(), game->cells[1]);
    EXPECT_EQ(w1->Parent(), game->cells[0]);
    EXPECT_EQ(game->loads, (std::vector<float>{-1.0F, -2.0F, 0.0F, 0.0F}));
    // Weight 2 onto the edge of cell 1: weight 1 goes to cell 2 with its own load.
    Put(*game, 2, game->cells[0], 52);
    EXPECT_EQ(w2->Parent(), game->cells[0]);
    EXPECT_EQ(w1->Parent(), game->cells[1]);
    EXPECT_EQ(game->loads, (std::vector<float>{-2.0F, -1.0F, 0.0F, 0.0F}));
    // Weight 1 into the edge of hole 3, which holds weight 3: weight 3 comes to cell 2 and keeps its load there.
    Put(*game, 1, game->holes[2], 43);
    EXPECT_EQ(w1->Parent(), game->holes[2]);
    EXPECT_EQ(game->weights[2]->Parent(), game->cells[1]);
    EXPECT_EQ(game->loads, (std::vector<float>{-2.0F, -0.5F, 0.0F, 0.0F}));
    // Back into a free hole: the cell is empty again.
    Put(*game, 3, game->holes[0], 43);
    EXPECT_EQ(game->weights[2]->Parent(), game->holes[0]);
    EXPECT_EQ(game->loads, (std::vector<float>{-2.0F, 0.0F, 0.0F, 0.0F}));
}

} // namespace
