// Each game of the sample won on its own scene by injected clicks, with the rules each one keeps on the way.

#include "engine/scene/object_manager.h"
#include "engine/scene/text_controller.h"
#include "engine/scene/text_object.h"
#include "game/minigames/item_tray.h"
#include "game/minigames/mini_game_basement.h"
#include "game/minigames/mini_game_bomb.h"
#include "game/minigames/mini_game_coins.h"
#include "game/minigames/mini_game_wires.h"
#include "game/minigames/pick_scene.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
using minigame_test::MiniGameTest;

// Plays the sample's games through injected clicks at fixed points of their scenes and reads the
// games' state after each step. StartGame makes the game by keyword and starts it; the small
// helpers turn a piece, place or wire number into a point to click. The checks lean on the order
// of the clicks, since a drop, a pick-up or a reveal changes what the next click at the same point
// does. Several tests call Show again after the win to see what a new run resets and what it
// keeps.
struct sAt
{
    int x;
    int y;
};

// The fuses' and sockets' middles: the frame stands at (140, 112), the fuses at x 60, the sockets at x 460.
constexpr sAt kFuse[] = {{250, 526}, {250, 386}, {250, 246}};
// Entry n is the socket of fuse n. The first two are crossed in height, so fuse 0 at y 526 belongs
// to the socket at 386; the third pair lies level. The x follows from the frame: 140 + 460 + 50 =
// 650.
constexpr sAt kSocket[] = {{650, 386}, {650, 526}, {650, 246}};

// A status is 0 before any drop in this run, 1 after a wrong piece and 2 after the right one.
// Lifting a piece off does not change it.
TEST_F(MiniGameTest, WiresAPlaceFollowsItsLastDropTheGameIsWonAndARestartKeepsThePieces)
{
    auto* wires = StartGame<cMiniGameWires>("l05_mg_wires");
    ASSERT_NE(wires, nullptr);
    ASSERT_FALSE(wires->broken);
    ASSERT_EQ(wires->places.size(), 3U);
    Click(kFuse[2].x, kFuse[2].y);
    EXPECT_EQ(wires->tray->heldName, "point3");
    Click(kSocket[2].x, kSocket[2].y);
    EXPECT_EQ(wires->statuses, (std::vector<int>{0, 0, 2}));
    // A wrong fuse goes onto the socket that already holds the right one, so the two lie there
    // together.
    Click(kFuse[1].x, kFuse[1].y);
    Click(kSocket[2].x, kSocket[2].y);
    EXPECT_EQ(wires->statuses, (std::vector<int>{0, 0, 1})) << "the last piece dropped decides";
    // The click went on to pick up the fuse lying there; a right click takes it home.
    EXPECT_EQ(wires->tray->heldName, "point3");
    Click(kSocket[2].x, kSocket[2].y, 1);
    EXPECT_EQ(wires->tray->held, nullptr);
    // The right fuse has gone home, yet the status stays at the wrong fuse's 1, since that was the
    // last drop.
    EXPECT_EQ(wires->statuses[2], 1);
    // The second fuse still lies on the third socket: from there to its own.
    Click(kSocket[2].x, kSocket[2].y);
    EXPECT_EQ(wires->tray->heldName, "point2");
    Click(kSocket[1].x, kSocket[1].y);
    // The second fuse is already in its socket, so just the first and third are fetched from their
    // home places.
    for (int n : {0, 2}) {
        Click(kFuse[n].x, kFuse[n].y);
        Click(kSocket[n].x, kSocket[n].y);
    }
    EXPECT_EQ(wires->statuses, (std::vector<int>{2, 2, 2}));
    EXPECT_TRUE(wires->won);
    EXPECT_EQ(wires->result, "win");
    EXPECT_TRUE(cMiniGameEffect::Get()->bag.visible);
    ASSERT_TRUE(RunUntilClosed(*wires, 10.0F));
    EXPECT_EQ(wires->result, "win");
    EXPECT_FALSE(cMiniGameEffect::Get()->bag.visible);

    Run(1.0F);
    wires->Show();
    GameFrame(0.02F);
    // The fuses still lie in their sockets, so the statuses show drops made in this run and not
    // what is lying there.
    EXPECT_EQ(wires->statuses, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(wires->result, "");
    EXPECT_EQ(wires->places[0]->hierarchy->FindChild("point1") != nullptr, true) << "the pieces stay where they are";
}

TEST_F(MiniGameTest, WiresAClickOutsideTheFrameClosesItWithNoResult)
{
    auto* wires = StartGame<cMiniGameWires>("l05_mg_wires");
    ASSERT_NE(wires, nullptr);
    // The press comes about 0.06 s after the start: one frame from StartGame, one for the move and
    // one for the press itself.
    Click(30, 450);
    EXPECT_FALSE(wires->closed) << "within the guard";
    Run(0.5F);
    Click(30, 450);
    EXPECT_TRUE(wires->closed);
    EXPECT_EQ(wires->result, "");
}

// Coin n lies in a 3 x 3 grid in this order; place n is in tray (n - 1) / 3.
sAt Coin(int n)
{
    // The index k is the grid cell, with k % 3 as column and k / 3 as row, counted upwards because
    // y points up. Coin 7 is at k = 3, column 0 and row 1, so it is clicked at (206, 376).
    const int order[] = {5, 9, 1, 7, 3, 8, 2, 6, 4};
    for (int k = 0; k < 9; ++k) {
        if (order[k] == n) {
            return {170 + 90 * (k % 3) + 36, 200 + 140 * (k / 3) + 36};
        }
    }
    // Reached only for an n outside 1 to 9, and gives (0, 0).
    return {};
}
sAt CoinPlace(int n)
{
    // The trays run from top to bottom. Place 5 is the middle one of the second tray: 500 + 110 +
    // 36 = 646 and 346 + 36 = 382. An n above 9 would read past the end of trayY.
    const int trayY[] = {501, 346, 191};
    return {500 + 110 * ((n - 1) % 3) + 36, trayY[(n - 1) / 3] + 36};
}

TEST_F(MiniGameTest, CoinsAGroupSignFollowsItsThreePlacesAndEveryRightCoinWins)
{
    auto* coins = StartGame<cMiniGameCoins>("l08_2_mg_coins");
    ASSERT_NE(coins, nullptr);
    ASSERT_FALSE(coins->broken);
    ASSERT_EQ(coins->places.size(), 9U);
    ASSERT_EQ(coins->signs.size(), 3U);
    cSoundPlayer& sounds = cSoundPlayer::Instance();
    // Takes the coin from its grid cell, so it works only while that coin is at home.
    const auto put = [&](int coin, int place) {
        Click(Coin(coin).x, Coin(coin).y);
        Click(CoinPlace(place).x, CoinPlace(place).y);
    };
    put(1, 1);
    put(2, 2);
    // Cleared after the second coin, so the "success" found next comes from completing the group.
    sounds.Clear();
    put(3, 3);
    EXPECT_TRUE(coins->signs[0]->bag.visible);
    EXPECT_TRUE(sounds.HasSound(coins->sounds["success"]));
    // A wrong coin on the group's place: the sign goes out; the right one again lights it with "success".
    put(4, 2);
    EXPECT_EQ(coins->states[1], 1);
    EXPECT_FALSE(coins->signs[0]->bag.visible);
    // The click went on to pick up coin 2 from there: home with it, then coin 4 from the place and home too.
    EXPECT_EQ(coins->tray->heldName, "point2");
    Click(CoinPlace(2).x, CoinPlace(2).y, 1);
    Click(CoinPlace(2).x, CoinPlace(2).y);
    EXPECT_EQ(coins->tray->heldName, "point4");
    Click(CoinPlace(2).x, CoinPlace(2).y, 1);
    sounds.Clear();
    put(2, 2);
    EXPECT_TRUE(coins->signs[0]->bag.visible);
    EXPECT_TRUE(sounds.HasSound(coins->sounds["success"])) << "a group completed again";
    // The first group is whole again, so the six coins left fill the other two groups and the last
    // of them wins.
    for (int n = 4; n <= 9; ++n) {
        put(n, n);
    }
    EXPECT_TRUE(coins->won);
    EXPECT_EQ(coins->groupCounts, (std::vector<int>{3, 3, 3}));
    ASSERT_TRUE(RunUntilClosed(*coins, 10.0F));
    EXPECT_EQ(coins->result, "win");

    // Taking a coin off its place and home again leaves the place at 2; a new run starts every place at 0.
    coins->Show();
    GameFrame(0.02F);
    EXPECT_EQ(coins->states, std::vector<int>(9, 0));
    EXPECT_FALSE(coins->signs[0]->bag.visible);
}

TEST_F(MiniGameTest, CoinsACoinCarriedHomeFromItsPlaceLeavesThePlaceRight)
{
    auto* coins = StartGame<cMiniGameCoins>("l08_2_mg_coins");
    ASSERT_NE(coins, nullptr);
    Click(Coin(5).x, Coin(5).y);
    Click(CoinPlace(5).x, CoinPlace(5).y);
    EXPECT_EQ(coins->states[4], 2);
    Click(CoinPlace(5).x, CoinPlace(5).y);
    EXPECT_EQ(coins->tray->heldName, "point5");
    // The right click sends the held coin home without a drop, so the place keeps its 2 although
    // it is now empty.
    Click(CoinPlace(5).x, CoinPlace(5).y, 1);
    EXPECT_EQ(coins->states[4], 2);
}

// The toy: the thread, the patch, the key from the game's tray into the keyhole, its turn, then the wires.
constexpr sAt kThread{512, 347};
constexpr sAt kPatch{378, 468};
constexpr sAt kKeyItem{210, 320};
constexpr sAt kKeyhole{490, 388};
constexpr sAt kMainWire{440, 158};
std::u16string CounterText(cGameObject& counter)
{
    auto* text = dynamic_cast<cTextObject*>(&counter);
    // A counter that is not a text object gives "?", so the comparison fails with a readable value
    // and no null is followed.
    return text != nullptr ? text->text->text : u"?";
}
sAt WireGroup(int slot)
{
    // Even slots stand in the left column and odd ones in the right, with a new row 22 higher
    // every two slots. Slot 5 gives 520 + 45 = 565 and 180 + 44 + 7 = 231.
    return {(slot % 2 == 0 ? 330 : 520) + 45, 180 + 22 * (slot / 2) + 7};
}

// The counters start at 4 red, 6 blue and 4 green, 14 in all: one wire for each of the 13 groups
// and the main wire. The main wire counts only after the key has been put in and then turned by a
// second click on the keyhole.
TEST_F(MiniGameTest, BombEachGroupIsRevealedThenCutAndTheMainWireNeedsTheKeyTurned)
{
    auto* bomb = StartGame<cMiniGameBomb>("l03_1_mg_bomb");
    ASSERT_NE(bomb, nullptr);
    ASSERT_FALSE(bomb->broken);
    EXPECT_EQ(CounterText(*bomb->counterBlue), u"6");
    Click(kMainWire.x, kMainWire.y);
    EXPECT_EQ(bomb->blue, 6) << "the main wire before the key's turn";
    Click(WireGroup(0).x, WireGroup(0).y);
    EXPECT_EQ(bomb->red, 4) << "the first click reveals the group";
    Click(WireGroup(0).x, WireGroup(0).y);
    EXPECT_EQ(bomb->red, 3) << "the second cuts it";
    EXPECT_EQ(CounterText(*bomb->counterRed), u"3");
    Click(kThread.x, kThread.y);
    Click(kPatch.x, kPatch.y);
    EXPECT_TRUE(bomb->patchApplied);
    Click(kKeyItem.x, kKeyItem.y);
    ASSERT_EQ(bomb->tray->heldName, "key");
    Click(kKeyhole.x, kKeyhole.y);
    EXPECT_TRUE(bomb->keyInserted) << "the tray sent the key home in the same click";
    EXPECT_EQ(bomb->tray->held, nullptr);
    Click(kKeyhole.x, kKeyhole.y);
    EXPECT_TRUE(bomb->mainWireArmed);
    Click(kMainWire.x, kMainWire.y);
    EXPECT_EQ(bomb->blue, 5);
    // Slot 0 and the main wire are already cut, which leaves 12 wires for slots 1 to 12. Each slot
    // takes two clicks, one to reveal and one to cut.
    for (int slot = 1; slot < 13; ++slot) {
        Click(WireGroup(slot).x, WireGroup(slot).y);
        Click(WireGroup(slot).x, WireGroup(slot).y);
    }
    EXPECT_EQ(bomb->red + bomb->green + bomb->blue, 0);
    EXPECT_TRUE(bomb->won);
    ASSERT_TRUE(RunUntilClosed(*bomb, 10.0F));
    EXPECT_EQ(bomb->result, "win");

    bomb->Show();
    GameFrame(0.02F);
    EXPECT_EQ(bomb->red, 4);
    EXPECT_EQ(bomb->blue, 6);
    EXPECT_EQ(bomb->green, 4);
    EXPECT_FALSE(bomb->keyInserted);
    // The counters and the key start afresh, but the lookup by the wire's parent still finds its
    // group revealed.
    EXPECT_TRUE(bomb->shownGroups[bomb->pick->FindObject("wire_red_00")->Parent()]) << "revealed groups stay so";
}

// The view number runs 0, 1, 2 and wraps round in both directions, and each step turns the camera
// by 120 degrees. The first matrix entry is then the cosine, -0.5 for one or two steps, so the
// sine entry beside it has to tell those two apart.
TEST_F(MiniGameTest, BombTheArrowsTurnTheViewByThirdsAboutTheMiddleAndItHoldsTheNormalMap)
{
    auto* bomb = StartGame<cMiniGameBomb>("l03_1_mg_bomb");
    ASSERT_NE(bomb, nullptr);
    ASSERT_FALSE(bomb->broken);
    EXPECT_TRUE(bomb->normalMap) << "kept loaded for the toy's shader";
    cGameObject& camera = *bomb->pick->pickCamera;
    const auto turn = [&](sAt arrow) {
        Click(arrow.x, arrow.y);
        GameFrame(0.02F); // the button fires on the release
        // Gives the turn time to finish, so the matrix is read at rest.
        Run(0.7F);
    };
    const auto middleStays = [&] {
        // The point (512, 384) must map to itself, which holds only if the turn is about that
        // point and not about the origin.
        const cVector3d middle = TransformPoint(cVector3d(512.0F, 384.0F, 0.0F), camera.transform.localMatrix);
        EXPECT_NEAR(middle.x, 512.0F, 0.01F);
        EXPECT_NEAR(middle.y, 384.0F, 0.01F);
    };
    constexpr sAt kRight{836, 158};
    constexpr sAt kLeft{188, 158};
    turn(kRight);
    EXPECT_EQ(bomb->view, 1);
    EXPECT_NEAR(camera.transform.localMatrix.m[0][0], -0.5F, 1e-3F) << "a third of a round";
    // Kept with its sign, whichever way the first turn goes: two thirds of a round must give the
    // opposite sign, and so must one step to the left from the start.
    const float onwards = camera.transform.localMatrix.m[0][1];
    EXPECT_NEAR(std::abs(onwards), 0.866F, 1e-3F);
    middleStays();
    turn(kRight);
    EXPECT_EQ(bomb->view, 2);
    EXPECT_NEAR(camera.transform.localMatrix.m[0][0], -0.5F, 1e-3F);
    EXPECT_NEAR(camera.transform.localMatrix.m[0][1], -onwards, 1e-3F) << "two thirds";
    turn(kRight);
    EXPECT_EQ(bomb->view, 0);
    EXPECT_NEAR(camera.transform.localMatrix.m[0][0], 1.0F, 1e-3F) << "round again";
    turn(kLeft);
    EXPECT_EQ(bomb->view, 2);
    EXPECT_NEAR(camera.transform.localMatrix.m[0][0], -0.5F, 1e-3F);
    EXPECT_NEAR(camera.transform.localMatrix.m[0][1], -onwards, 1e-3F) << "the other way";
    middleStays();
}

// Adds a button held for a chosen time, because Click lets go after one frame and the walker moves
// while the button is down.
class BasementTest : public MiniGameTest
{
protected:
    void Hold(sAt to, float seconds)
    {
        platform::input::InjectMouseMotion(to.x, 768 - to.y, 1, 1);
        platform::input::InjectMouseButton(0, true);
        Run(seconds);
        platform::input::InjectMouseButton(0, false);
        GameFrame(0.02F);
    }
};

TEST_F(BasementTest, TheWalkerCrashesIsResetWalksWithoutTurningNearTheCursorAndWinsInsideTheExit)
{
    auto* basement = StartGame<cMiniGameBasement>("l05_mg_basement");
    ASSERT_NE(basement, nullptr);
    ASSERT_FALSE(basement->broken);
    const cMatrix start = basement->start->transform.localMatrix;
    // Straight right into the first crate.
    platform::input::InjectMouseMotion(500, 768 - 158, 1, 1);
    platform::input::InjectMouseButton(0, true);
    // Stops at the crash or after 100 frames, about 2 s, so a walker that never hits the crate
    // ends in a failed check and not in an endless loop.
    for (int i = 0; i < 100 && !basement->crashed; ++i) {
        GameFrame(0.02F);
    }
    platform::input::InjectMouseButton(0, false);
    ASSERT_TRUE(basement->crashed);
    EXPECT_TRUE(basement->crash->bag.visible);
    EXPECT_EQ(basement->crash->transform.localMatrix, basement->walker->transform.localMatrix);
    // Longer than the crash is shown; by then the walker stands exactly at its start again.
    Run(1.1F);
    EXPECT_FALSE(basement->crashed);
    EXPECT_EQ(basement->walker->transform.localMatrix, start);
    EXPECT_FALSE(basement->crash->bag.visible);

    // A release does not turn the walker.
    platform::input::InjectMouseMotion(188, 768 - 300, 1, 1);
    platform::input::InjectMouseButton(0, true);
    Run(0.2F);
    const cMatrix walked = basement->walker->transform.localMatrix;
    platform::input::InjectMouseButton(0, false);
    Run(0.1F);
    // Rows 0 and 1 hold the walker's direction; its position is left out of the comparison.
    EXPECT_EQ(basement->walker->transform.localMatrix.GetRow(0), walked.GetRow(0));
    EXPECT_EQ(basement->walker->transform.localMatrix.GetRow(1), walked.GetRow(1));
    // Within 5 units of the cursor it steps on without turning.
    const cVector3d at = basement->walker->transform.localMatrix.GetTranslation();
    // The offset of 3 and 2 puts the cursor at most about 3.6 units away, within the 5, and 0.02 s
    // makes Run take a single frame.
    Hold({static_cast<int>(at.x) + 3, static_cast<int>(at.y) + 2}, 0.02F);
    EXPECT_EQ(basement->walker->transform.localMatrix.GetRow(0), walked.GetRow(0));

    // Up between the crates, right along the top, into the exit.
    Hold({188, 518}, 2.2F);
    // Checked after this leg and the next, because a crash would put the walker back at the start
    // and the legs that follow would begin from the wrong place.
    EXPECT_FALSE(basement->crashed);
    Hold({720, 518}, 3.0F);
    EXPECT_FALSE(basement->crashed);
    EXPECT_FALSE(basement->won) << "a box half inside the exit does not win";
    Hold({810, 590}, 1.0F);
    EXPECT_TRUE(basement->won) << MatrixToString(basement->walker->transform.localMatrix) << basement->crashed;
    ASSERT_TRUE(RunUntilClosed(*basement, 10.0F));
    EXPECT_EQ(basement->result, "win");
}

} // namespace
