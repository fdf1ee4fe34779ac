// Box: the crossings of the cube's edges one by one, the search from either pad, and on the sample cube the
// strokes that join every colour, a chain painted over, the press that does not choose, and the reset.

#include "game/minigames/mini_game_box.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using minigame_test::MiniGameTest;
using sCell = cMiniGameBox::sCell;

TEST(BoxCrossings, EachStepOffAFaceLandsOnItsNeighbourOrNowhere)
{
    const struct
    {
        sCell step;
        std::optional<sCell> lands;
    } rows[] = {
        {{0, 2, 4}, sCell{2, 2, 0}},  // face 0's right edge to face 2's left, same row
        {{2, 1, -1}, sCell{0, 1, 3}}, // and back
        {{2, 4, 1}, sCell{1, 0, 1}},  // face 2's top row to face 1's first row
        {{1, -1, 1}, sCell{2, 3, 1}}, // and back
        {{1, 2, -1}, sCell{0, 3, 1}}, // face 1's first column to face 0's top row
        {{0, 4, 1}, sCell{1, 2, 0}},  // and back onto face 1's first column, not its first row
        {{0, 4, 3}, sCell{1, 0, 0}},  {{0, -1, 2}, std::nullopt},  {{0, 1, -1}, std::nullopt},
        {{1, 4, 2}, std::nullopt},    {{1, 2, 4}, std::nullopt},   {{2, -1, 2}, std::nullopt},
        {{2, 1, 4}, std::nullopt},    {{1, 1, 2}, sCell{1, 1, 2}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(cMiniGameBox::Cross(row.step), row.lands)
            << row.step.face << " " << row.step.row << " " << row.step.column;
    }
}

TEST(BoxPads, AColourWithOnePadIsLoggedAndLeftOut)
{
    testing::internal::CaptureStderr();
    const auto joined = cMiniGameBox::ColoursToJoin(
        {{"red", {{0, 0, 0}, {1, 1, 1}}}, {"blue", {{2, 2, 2}}}, {"green", {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}}}});
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(joined.size(), 2U);
    EXPECT_EQ(joined.count("blue"), 0U);
    EXPECT_EQ(joined.count("green"), 1U) << "a third pad does no harm: the first two are joined";
    EXPECT_NE(log.find("'blue' has 1 pad"), std::string::npos) << log;
}

class BoxTest : public MiniGameTest
{
public:
    cGameObject* Tile(cMiniGameBox& game, sCell cell)
    {
        return game.tiles[static_cast<std::size_t>(cell.face)][static_cast<std::size_t>(cell.row)]
                         [static_cast<std::size_t>(cell.column)];
    }
    void Over(cMiniGameBox& game, sCell cell)
    {
        const cVector3d at = Tile(game, cell)->transform.worldMatrix.GetTranslation();
        MoveTo(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // Pressed on the first cell, held over the others, released on the last.
    void Stroke(cMiniGameBox& game, const std::vector<sCell>& cells)
    {
        Over(game, cells.front());
        platform::input::InjectMouseButton(0, true);
        GameFrame(0.02F);
        for (const sCell& cell : cells) {
            Over(game, cell);
        }
        platform::input::InjectMouseButton(0, false);
        GameFrame(0.02F);
        GameFrame(0.02F);
    }
    static cMiniGameBox::tLook Look(cMiniGameBox& game, sCell cell)
    {
        return game.looks[static_cast<std::size_t>(cell.face)][static_cast<std::size_t>(cell.row)]
                         [static_cast<std::size_t>(cell.column)];
    }
};

// The sample's strokes, pad to pad.
const std::vector<sCell> kYellow{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
const std::vector<sCell> kOrange{{0, 2, 0}, {0, 2, 1}, {0, 2, 2}, {0, 2, 3}, {2, 2, 0}, {2, 2, 1}, {2, 2, 2}};
const std::vector<sCell> kGreen{{2, 0, 0}, {2, 0, 1}, {2, 0, 2}, {2, 0, 3}, {2, 1, 3}, {2, 2, 3},
                                {2, 3, 3}, {1, 0, 3}, {1, 1, 3}, {1, 2, 3}, {1, 3, 3}};
const std::vector<sCell> kRed{{0, 3, 0}, {1, 3, 0}, {1, 2, 0}, {1, 1, 0}, {1, 0, 0}};
const std::vector<sCell> kBlue{{1, 1, 1}, {1, 2, 1}, {1, 3, 1}};

TEST_F(BoxTest, EveryColourJoinedWinsAndEitherPadFindsTheSamePath)
{
    auto* game = StartGame<cMiniGameBox>("l07_mg_box");
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->broken);
    ASSERT_EQ(game->pads.size(), 5U);
    cSoundPlayer& sounds = cSoundPlayer::Instance();
    for (const auto* stroke : {&kYellow, &kOrange, &kRed, &kBlue}) {
        sounds.Clear();
        Stroke(*game, *stroke);
        EXPECT_TRUE(game->FindPath(stroke->front(), stroke->back(), game->chosenColour));
        EXPECT_TRUE(game->FindPath(stroke->back(), stroke->front(), game->chosenColour));
        EXPECT_TRUE(game->successHeard[game->chosenColour]) << game->chosenColour;
        EXPECT_TRUE(sounds.HasSound(game->sounds["success"])) << game->chosenColour;
        EXPECT_FALSE(game->won);
    }
    Stroke(*game, kGreen);
    EXPECT_TRUE(game->won);
    EXPECT_EQ(Look(*game, kGreen.front()), (cMiniGameBox::tLook{0.5F, 0.0F})) << "the chosen colour's pads";
    EXPECT_EQ(Look(*game, kRed.front()), (cMiniGameBox::tLook{0.0F, 0.5F})) << "a connected colour's pads";
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");
}

TEST_F(BoxTest, AChainPaintedOverLosesItsConnectionAndSucceedsAgainWhenMended)
{
    auto* game = StartGame<cMiniGameBox>("l07_mg_box");
    ASSERT_NE(game, nullptr);
    // The press on a pad does not choose it; the next pass with the button held does.
    Over(*game, kYellow.front());
    platform::input::InjectMouseButton(0, true);
    GameFrame(0.02F);
    EXPECT_EQ(game->chosenPad, nullptr);
    GameFrame(0.02F);
    EXPECT_EQ(game->chosenPad, Tile(*game, kYellow.front()));
    platform::input::InjectMouseButton(0, false);
    GameFrame(0.02F);
    GameFrame(0.02F);
    Stroke(*game, kYellow);
    EXPECT_TRUE(game->successHeard["yellow"]);
    // A blue pad's stroke across the yellow chain.
    Stroke(*game, {{1, 1, 1}, {0, 0, 2}});
    EXPECT_EQ(game->paint[0][0][2], "blue");
    EXPECT_FALSE(game->successHeard["yellow"]);
    EXPECT_EQ(Look(*game, kYellow.front()), (cMiniGameBox::tLook{0.0F, 0.0F}));
    cSoundPlayer& sounds = cSoundPlayer::Instance();
    sounds.Clear();
    Stroke(*game, kYellow);
    EXPECT_TRUE(game->successHeard["yellow"]);
    EXPECT_TRUE(sounds.HasSound(game->sounds["success"])) << "heard again for the new connection";

    // Reset: every tile plain, the pads their own colour, nothing chosen, and no check.
    sounds.Clear();
    game->Reset(nullptr);
    EXPECT_EQ(game->chosenPad, nullptr);
    EXPECT_EQ(game->paint[0][0][1], "");
    EXPECT_EQ(game->paint[0][0][0], "yellow");
    EXPECT_EQ(Look(*game, kYellow.front()), (cMiniGameBox::tLook{0.0F, 0.0F}));
    EXPECT_EQ(Look(*game, {0, 0, 1}), (cMiniGameBox::tLook{0.0F, 0.0F}));
    EXPECT_TRUE(game->successHeard["yellow"]) << "the reset runs no check";
    EXPECT_FALSE(sounds.HasSound(game->sounds["success"]));
}

TEST_F(BoxTest, AChainOverTheTopEdgeOfTheLeftFaceCountsFromEitherEnd)
{
    auto* game = StartGame<cMiniGameBox>("l07_mg_box");
    ASSERT_NE(game, nullptr);
    Stroke(*game, kRed);
    // From face 0's top row into face 1's first column, and from there back.
    EXPECT_TRUE(game->FindPath({0, 3, 0}, {1, 0, 0}, "red"));
    EXPECT_TRUE(game->FindPath({1, 0, 0}, {0, 3, 0}, "red"));
    EXPECT_FALSE(game->FindPath({0, 3, 0}, {1, 0, 0}, "blue"));
}

} // namespace
