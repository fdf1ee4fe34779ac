// Sun rabbit: the shuffle's promises over many seeds, and the game won on its sample scene by swapping each piece
// onto its point, with selection and slides on the way.

#include "engine/foundation/math/random.h"
#include "game/minigames/mini_game_sunrabbit.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
using minigame_test::MiniGameTest;

TEST(SunRabbitShuffle, DisabledPiecesStayAndEveryEnabledOneButTheLastLeavesItsPoint)
{
    std::mt19937 choices(7);
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        const std::size_t n = seed % 11;
        std::vector<bool> enabled(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Every third run disables the last piece, the case an exchange with the last entry gets wrong.
            enabled[i] = (seed % 3 == 0 && i + 1 == n) ? false : choices() % 4 != 0;
        }
        SeedRandomWith(seed);
        const std::vector<std::size_t> perm = ShuffledArrangement(enabled);
        std::vector<std::size_t> sorted = perm;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < n; ++i) {
            ASSERT_EQ(sorted[i], i) << "seed " << seed << ": a permutation";
        }
        const auto last = std::find(enabled.rbegin(), enabled.rend(), true);
        const std::size_t lastEnabled =
            last == enabled.rend() ? n : n - 1 - static_cast<std::size_t>(last - enabled.rbegin());
        for (std::size_t i = 0; i < n; ++i) {
            if (!enabled[i]) {
                EXPECT_EQ(perm[i], i) << "seed " << seed << ": disabled piece " << i << " moved";
            } else if (i != lastEnabled) {
                EXPECT_NE(perm[i], i) << "seed " << seed << ": piece " << i << " kept its point";
            }
        }
    }
}

class SunRabbitTest : public MiniGameTest
{
protected:
    cMiniGameSunRabbit* Begin()
    {
        SeedRandomWith(11);
        auto* game = StartGame<cMiniGameSunRabbit>("l08_mg_sunrabbit");
        if (game != nullptr) {
            EXPECT_FALSE(game->broken);
            EXPECT_EQ(game->pieces.size(), 9U);
        }
        return game;
    }
    // A click on the point's middle, which is where the piece standing on it is drawn.
    void ClickPoint(cMiniGameSunRabbit& game, std::size_t point)
    {
        const cVector3d at = game.points[point]->transform.localMatrix.GetTranslation();
        Click(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    std::size_t PointOf(cMiniGameSunRabbit& game, std::size_t piece)
    {
        return static_cast<std::size_t>(
            std::find(game.arrangement.begin(), game.arrangement.end(), game.pieces[piece]) - game.arrangement.begin());
    }
};

TEST_F(SunRabbitTest, SwappingEachPieceOntoItsPointWinsAndClicksDuringASlideAreIgnored)
{
    cMiniGameSunRabbit* game = Begin();
    ASSERT_NE(game, nullptr);
    for (std::size_t i = 0; i + 1 < game->pieces.size(); ++i) {
        EXPECT_NE(game->arrangement[i], game->pieces[i]) << i << " starts on its own point";
    }
    // Clicking the selected piece again deselects it and swaps nothing.
    ClickPoint(*game, 0);
    cGameObject* first = game->arrangement[0];
    EXPECT_EQ(game->selected, first);
    EXPECT_EQ(first->transform.localColor.r, 0.5F);
    ClickPoint(*game, 0);
    EXPECT_EQ(game->selected, nullptr);
    EXPECT_EQ(first->transform.localColor.r, 1.0F);
    EXPECT_FALSE(game->Sliding());
    EXPECT_EQ(game->arrangement[0], first);

    for (std::size_t i = 0; i < game->pieces.size(); ++i) {
        if (game->arrangement[i] == game->pieces[i]) {
            continue;
        }
        const std::size_t from = PointOf(*game, i);
        ClickPoint(*game, from);
        ClickPoint(*game, i);
        ASSERT_TRUE(game->Sliding()) << i;
        EXPECT_EQ(game->arrangement[i], game->pieces[i]);
        if (i == 0) {
            // During the slide a click on another piece does nothing.
            cGameObject* other = game->arrangement[5];
            ClickPoint(*game, 5);
            EXPECT_EQ(game->selected, nullptr);
            EXPECT_EQ(game->arrangement[5], other);
            EXPECT_EQ(other->transform.localColor.r, 1.0F);
        }
        Run(0.5F);
        ASSERT_FALSE(game->Sliding());
        EXPECT_EQ(game->pieces[i]->transform.localMatrix.GetTranslation(),
                  game->points[i]->transform.localMatrix.GetTranslation());
    }
    GameFrame(0.02F);
    EXPECT_TRUE(game->won);
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");

    // A new run is shuffled again.
    game->Show();
    GameFrame(0.02F);
    EXPECT_FALSE(game->won);
    EXPECT_NE(game->arrangement[0], game->pieces[0]);
}

// The sample's scene with its last point under another name: the third group has a point too few.
class cShortSunRabbit : public cMiniGameSunRabbit
{
public:
    using cMiniGameSunRabbit::cMiniGameSunRabbit;

protected:
    void Build() override
    {
        hierarchy->FindChild("point3_3")->name = "point3_x";
        cMiniGameSunRabbit::Build();
    }
};

TEST_F(SunRabbitTest, AGroupWithFewerPointsThanPiecesBreaksTheGame)
{
    CreateMiniGameEffect();
    auto* game = new cShortSunRabbit(manager.camera);
    testing::internal::CaptureStderr();
    game->Show();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(game->broken);
    EXPECT_TRUE(game->closed);
    EXPECT_EQ(game->result, "win") << "as a game that cannot be played";
    EXPECT_NE(log.find("points point3_"), std::string::npos) << log;
}

} // namespace
