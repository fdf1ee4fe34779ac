// Lock: the link values as a table, and the game won on its sample scene by injected clicks, with the queued
// ring steps, the ignored input while rings turn and the catches on the way.

#include "engine/scene/object_motion.h"
#include "game/minigames/mini_game_lock.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {
using minigame_test::MiniGameTest;

TEST(LockRules, ALinkSplitsIntoDestinationSlotAndDirection)
{
    const struct
    {
        const char* value;
        sLockLinkText text;
    } cases[] = {
        {"circle1_2,circle_c_1/cslot_1,true", {"circle1_2", "circle_c_1/cslot_1", "true"}},
        {" circle1_2 , circle_c_1/cslot_1 ,\ttrue ", {"circle1_2", "circle_c_1/cslot_1", "true"}},
        {"a,b,c,d", {"a", "b", "c,d"}},
        // One comma: the rest, untrimmed, is both slot and direction.
        {" a , b", {"a", " b", " b"}},
        {"a,", {"a", "", ""}},
        // No comma: the whole value, untrimmed, for all three.
        {" a ", {" a ", " a ", " a "}},
    };
    for (const auto& c : cases) {
        const sLockLinkText text = SplitLockLink(c.value);
        EXPECT_EQ(text.destination, c.text.destination) << c.value;
        EXPECT_EQ(text.slot, c.text.slot) << c.value;
        EXPECT_EQ(text.direction, c.text.direction) << c.value;
    }
}

// The cat's positions lie on a circle of 150 around (512, 384), position k at (k - 1) sixths of a turn.
struct sAt
{
    int x;
    int y;
};
sAt Position(int k)
{
    const double angle = (k - 1) * 3.14159265358979 / 3.0;
    return {static_cast<int>(std::lround(512 + 150 * std::cos(angle))),
            static_cast<int>(std::lround(384 + 150 * std::sin(angle)))};
}

class LockTest : public MiniGameTest
{
protected:
    cMiniGameLock* Begin()
    {
        auto* game = StartGame<cMiniGameLock>("l05_3_mg_lock");
        if (game != nullptr) {
            EXPECT_FALSE(game->broken);
        }
        return game;
    }
    cGameObject* Glow(cMiniGameLock& game, int k) { return game.places[k - 1]->hierarchy->FindChild("glow"); }
    bool Settled(const cMiniGameLock& game)
    {
        return !game.RingsTurning() && game.pending == std::array<int, 3>{0, 0, 0};
    }
    // Frames until every ring has stopped; each ring step is written down as it begins, and `each` sees every
    // frame.
    template <class tEach>
    std::vector<std::string> RunUntilSettled(cMiniGameLock& game, tEach each)
    {
        std::vector<std::string> steps;
        std::vector<std::string> was(4);
        std::vector<float> wasTime(4, 0.0F);
        for (int i = 0; i < 500 && !Settled(game); ++i) {
            GameFrame(0.02F);
            for (std::size_t r = 0; r < 4; ++r) {
                cGameObject* ring = r == 0 ? game.catRings[0] : game.mouseRings[r - 1];
                const std::string now = ring->motion->IsPlaying("move")        ? "move"
                                        : ring->motion->IsPlaying("move_left") ? "move_left"
                                                                               : "";
                // A step that follows another in the same frame shows as its clip time starting again.
                const float time = ring->motion->GetTimeIfCurrent(now);
                if (!now.empty() && (now != was[r] || time < wasTime[r])) {
                    steps.push_back(ring->name + " " + now);
                }
                was[r] = now;
                wasTime[r] = time;
            }
            each();
        }
        return steps;
    }
    std::vector<std::string> RunUntilSettled(cMiniGameLock& game)
    {
        return RunUntilSettled(game, [] {});
    }
    int Caught(const cMiniGameLock& game)
    {
        int n = 0;
        for (std::size_t i = 0; i < cMiniGameLock::kPlacedMice; ++i) {
            n += game.mice[i]->bag.visible ? 0 : 1;
        }
        return n;
    }
};

TEST_F(LockTest, TheCatCatchesEveryMouseAndTheRingsTurnOneAfterAnother)
{
    cMiniGameLock* game = Begin();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->mice.size(), 7U);
    EXPECT_FALSE(game->mice[6]->bag.visible) << "the seventh mouse has no slot and takes no part";
    EXPECT_EQ(game->links[game->positions[0][0]].size(), 2U) << "both links, the second with spaces";
    EXPECT_EQ(Caught(*game), 0);

    // Hovering a linked position lights its place; an unlinked one lights nothing.
    MoveTo(Position(2).x, Position(2).y);
    EXPECT_TRUE(Glow(*game, 2)->bag.visible);
    MoveTo(Position(4).x, Position(4).y);
    EXPECT_FALSE(Glow(*game, 2)->bag.visible);
    EXPECT_FALSE(Glow(*game, 4)->bag.visible);
    EXPECT_EQ(game->hovered, nullptr);

    Click(Position(2).x, Position(2).y);
    EXPECT_EQ(game->current, game->positions[0][1]);
    EXPECT_TRUE(game->RingsTurning());
    // While rings turn, clicks and hovers do nothing.
    MoveTo(Position(3).x, Position(3).y);
    Click(Position(3).x, Position(3).y);
    EXPECT_EQ(game->current, game->positions[0][1]);
    EXPECT_FALSE(Glow(*game, 3)->bag.visible);
    EXPECT_TRUE(Glow(*game, 2)->bag.visible) << "the glow stays as it was";

    // The queued steps, one after another once the cat's wheel has stopped; the sixth mouse is caught on the
    // way, while the third ring turns.
    cGameObject* sixth = game->mice[5];
    bool caughtTurning = false;
    const std::vector<std::string> steps = RunUntilSettled(*game, [&] {
        if (!sixth->bag.visible && !caughtTurning) {
            caughtTurning = game->mouseRings[2]->motion->IsPlaying("move");
        }
    });
    const std::vector<std::string> expected = {"circle_c_1 move", "circle_m_1 move", "circle_m_2 move_left",
                                               "circle_m_3 move", "circle_m_3 move"};
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(caughtTurning);
    EXPECT_FALSE(game->mice[0]->bag.visible) << "the first mouse sat on the cat's new position";
    EXPECT_EQ(Caught(*game), 2);
    // The cat settles on its position where its wheel left it.
    MoveTo(Position(2).x, Position(2).y);
    EXPECT_EQ(game->cat->Parent(), game->current);
    const cVector3d cat = game->cat->transform.worldMatrix.GetTranslation();
    EXPECT_NEAR(cat.x, Position(2).x, 1.0F);
    EXPECT_NEAR(cat.y, Position(2).y, 1.0F);

    // Three more steps forward catch the other four.
    for (int k = 3; k <= 5; ++k) {
        Click(Position(k).x, Position(k).y);
        EXPECT_EQ(game->current, game->positions[0][static_cast<std::size_t>(k - 1)]);
        RunUntilSettled(*game);
    }
    EXPECT_EQ(Caught(*game), 6);
    EXPECT_FALSE(game->mice[6]->bag.visible);
    GameFrame(0.02F);
    EXPECT_TRUE(game->won) << "the six placed mice are all there is to catch";
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");

    // A new run: the mice on their slots again, the cat on its first position, the rings where they stopped.
    game->Show();
    GameFrame(0.02F);
    EXPECT_EQ(Caught(*game), 0);
    const std::pair<std::size_t, std::size_t> slots[] = {{0, 1}, {1, 3}, {1, 5}, {2, 2}, {2, 4}, {2, 6}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(game->mice[i]->Parent(), game->mouseSlots[slots[i].first][slots[i].second - 1]) << i;
        EXPECT_TRUE(game->mice[i]->bag.visible) << i;
    }
    EXPECT_EQ(game->cat->Parent(), game->positions[0][0]);
    EXPECT_FALSE(game->won);
}

TEST_F(LockTest, ALinkToNothingIsSkippedWithALogLine)
{
    cMiniGameLock* game = Begin();
    ASSERT_NE(game, nullptr);
    cGameObject* position = game->positions[0][2];
    position->bag.SetProperty("link1", "circle1_9,circle_c_1/cslot_3,true");
    position->bag.SetProperty("link2", "circle1_4,circle_c_1/nothing,true");
    position->bag.SetProperty("link3", "circle1_2,circle_c_1/cslot_3,false");
    game->links.erase(position);
    testing::internal::CaptureStderr();
    game->ReadLinks({position});
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(game->links[position].size(), 1U);
    EXPECT_EQ(game->links[position][0].destination, game->positions[0][1]);
    EXPECT_FALSE(game->links[position][0].forward);
    EXPECT_NE(log.find("'circle1_9,circle_c_1/cslot_3,true' of 'circle1_3' names no position"), std::string::npos)
        << log;
    EXPECT_NE(log.find("names no ring slot"), std::string::npos) << log;
}

} // namespace
