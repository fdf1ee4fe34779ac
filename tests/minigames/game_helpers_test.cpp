// The games' shared parts on scenes written for the test: the pick scene's choice among candidates, the item
// tray's clicks, and the contact normal of the collision set.

#include "game/minigames/collision_set.h"
#include "game/minigames/item_tray.h"
#include "game/minigames/pick_scene.h"
#include "game/profile/options_menu.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

namespace {
using minigame_test::MiniGameTest;

// Coins of 72 x 72 points, seen through an orthographic camera over the screen.
const char* const kScenes = R"(
    <resource name="t_pick_scaled" type="scene_resource">
        <camera name="camera" ortho="true" local="1 0 0 0 1 0 0 0 1 0 0 -1800"/>
        <geometry name="far" model="mg_coin_1" local="4 0 0 0 4 0 0 0 4 400 300 100"/>
        <geometry name="near" model="mg_coin_2" local="1 0 0 0 1 0 0 0 1 400 300 0"/>
    </resource>
    <resource name="t_pick_states" type="scene_resource">
        <camera name="camera" ortho="true" local="1 0 0 0 1 0 0 0 1 0 0 -1800"/>
        <geometry name="front" model="mg_coin_1" local="1 0 0 0 1 0 0 0 1 400 300 -10"/>
        <geometry name="back" model="mg_coin_2" local="1 0 0 0 1 0 0 0 1 400 300 0"/>
    </resource>
    <resource name="t_tray" type="scene_resource">
        <object name="items">
            <geometry name="a" model="mg_coin_1" local="1 0 0 0 1 0 0 0 1 100 300 -8"/>
            <geometry name="b" model="mg_coin_2" local="1 0 0 0 1 0 0 0 1 300 300 -8"/>
        </object>
    </resource>)";

// The scenes are added in the constructor because a derived fixture's constructor runs after it:
// TrayTest already builds from t_tray in its own.
class GameHelpersTest : public MiniGameTest
{
protected:
    GameHelpersTest() { AddScenes(kScenes); }

    // Hangs a pick scene under the fixture's camera and runs one frame of zero length, so the
    // scene has been through a frame while no time has passed. The caller gets a raw pointer and
    // may delete it, as the table test does.
    cPickScene3D* MakePick(const std::string& scene)
    {
        auto* pick = new cPickScene3D("pick", scene, manager.camera);
        GameFrame(0.0F);
        return pick;
    }
    // Moves the mouse there and lets a frame see it.
    void Hover(int x, int y)
    {
        // Tests give y counted upwards, while the injected motion counts it down from the top of a
        // 768 high screen: y 320 goes in as 448.
        platform::input::InjectMouseMotion(x, 768 - y, 1, 1);
        GameFrame(0.0F);
    }
};

// A coin's origin is its lower left corner, so the near one covers x 400 to 472 and the far one,
// four times as large, 400 to 688. The camera stands at z -1800, about 1800 from the near coin and
// 1900 from the far one. Measured in the far coin's own units its distance would be 1900 / 4 = 475
// and would win, so depths must be compared in world units.
TEST_F(GameHelpersTest, ANearerCandidateWinsAgainstAScaledOneBehindIt)
{
    cPickScene3D* pick = MakePick("t_pick_scaled");
    ASSERT_NE(pick->pickCamera, nullptr);
    Hover(420, 320);
    ASSERT_NE(pick->Pick(), nullptr);
    EXPECT_EQ(pick->Pick()->name, "near");
    // Where only the large one lies, it is picked.
    Hover(600, 500);
    ASSERT_NE(pick->Pick(), nullptr);
    EXPECT_EQ(pick->Pick()->name, "far");
}

TEST_F(GameHelpersTest, HiddenDisabledAndTransparentCandidatesArePassedOver)
{
    const struct
    {
        const char* what;
        // A plain function pointer is enough here because the lambdas in the rows capture nothing.
        void (*change)(cGameObject& front);
        bool pickHidden;
        const char* picked;
    } rows[] = {
        {"as built", [](cGameObject&) {}, true, "front"},
        {"hidden, hidden ones picked", [](cGameObject& front) { front.SetVisible(false); }, true, "front"},
        {"hidden, hidden ones not picked", [](cGameObject& front) { front.SetVisible(false); }, false, "back"},
        {"disabled", [](cGameObject& front) { front.bag.SetEnabled(false); }, true, "back"},
        {"transparent",
         [](cGameObject& front) {
             // Alpha alone goes to zero; the object stays visible and enabled, so this row tests
             // the colour check separately from the two others.
             front.transform.SetLocalColor(sColor{1.0F, 1.0F, 1.0F, 0.0F});
         },
         true, "back"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        cPickScene3D* pick = MakePick("t_pick_states");
        pick->pickHidden = row.pickHidden;
        row.change(*pick->FindObject("front"));
        // The point lies inside both coins, which share x 400 to 472 and y 300 to 372, so passing
        // over the front one must yield the back one, not null.
        Hover(430, 330);
        cGameObject* picked = pick->Pick();
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked->name, row.picked);
        // Removed before the next row builds its own copy in the same place, so an earlier row's
        // changed coin can't take part.
        delete pick;
    }
}

// The tray scene has no camera node. The cursor is put over coin a, which covers x 100 to 172 and
// y 300 to 372, so the null result can't come from pointing at an empty spot.
TEST_F(GameHelpersTest, APickSceneWithoutACameraPicksNothing)
{
    cPickScene3D* pick = MakePick("t_tray");
    EXPECT_EQ(pick->pickCamera, nullptr);
    Hover(120, 320);
    EXPECT_EQ(pick->Pick(), nullptr);
}

class TrayTest : public GameHelpersTest
{
protected:
    TrayTest()
    {
        auto* scene = new cGameObject("scene", manager.camera);
        BuildFromScene(*scene, "t_tray");
        tray = new cItemTray("tray", scene->hierarchy->FindChild("items"), scene);
        // The handler just records the name and leaves the held item where it is, so what happens
        // to that item next is the tray's own doing.
        tray->SetEvent("on_click", cObjectDelegateRef(MakeMemberDelegate(this, &TrayTest::OnClick)));
        LoadResource("take_coin", tray->pickUpSound);
        // The tests rely on a being item 0, since they compare it with homes[0]. Using at() makes
        // a scene with too few items throw instead of reading past the end.
        a = tray->items.at(0);
        b = tray->items.at(1);
        GameFrame(0.0F);
    }
    void OnClick(cGameObject* item) { clicked.push_back(item->name); }

    cItemTray* tray = nullptr;
    cGameObject* a = nullptr;
    cGameObject* b = nullptr;
    std::vector<std::string> clicked;
};

// The clicks hit the coins' centres, 36 in from each corner: 100 + 36 and 300 + 36 for a. Taking
// an item with an empty hand raises no event; the second click reports the item held, a, not the
// one under the cursor.
TEST_F(TrayTest, HoldingAAndClickingBAsksTheGameSendsAHomeAndTakesB)
{
    Click(136, 336);
    ASSERT_EQ(tray->held, a);
    EXPECT_TRUE(clicked.empty());
    Click(336, 336);
    EXPECT_EQ(clicked, std::vector<std::string>{"a"});
    EXPECT_EQ(tray->held, b);
    EXPECT_EQ(tray->heldName, "b");
    EXPECT_EQ(a->Parent(), tray->container);
    EXPECT_EQ(a->transform.localMatrix, tray->homes[0]);
}

TEST_F(TrayTest, AnItemPlacedByAnotherHandlerIsNotTakenUpByTheSameClick)
{
    Click(136, 336);
    ASSERT_EQ(tray->held, a);
    // Put down over b by another object's click handler in the input pass of the click, before the tray's turn.
    cMatrix over;
    // One unit in front of b, which lies at z -8, and with the same x and y, so both coins are
    // under the cursor afterwards.
    over.MakeTranslation(300.0F, 300.0F, -9.0F);
    MoveTo(336, 336);
    platform::input::InjectMouseButton(0, true);
    // The input pass is run by hand so that the placing falls between the press and the tray's
    // update in Frame.
    cInputManager::Instance().Update(0.02F);
    tray->PlaceHeldItem(over);
    Frame(0.02F);
    EXPECT_EQ(tray->held, nullptr) << "the click that placed a does not take b";
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(a->Parent(), tray->container);
    EXPECT_EQ(a->transform.worldMatrix.GetRow(3), over.GetRow(3));
    platform::input::InjectMouseButton(0, false);
    GameFrame(0.02F);
    GameFrame(0.02F);
    Click(336, 336);
    // Either coin may be taken, as a now lies over b; the check is that something is.
    EXPECT_NE(tray->held, nullptr) << "the lock lasts one update";
}

TEST_F(TrayTest, ARightClickSendsTheItemHomeWithoutASound)
{
    cSoundPlayer& sounds = cSoundPlayer::Instance();
    Click(136, 336);
    ASSERT_EQ(tray->held, a);
    EXPECT_TRUE(sounds.HasSound(tray->pickUpSound));
    // The pick-up has just left its sound in the player; without clearing it the last check would
    // find that one.
    sounds.Clear();
    Click(500, 500, 1);
    EXPECT_EQ(tray->held, nullptr);
    EXPECT_EQ(a->transform.localMatrix, tray->homes[0]);
    EXPECT_FALSE(sounds.HasSound(tray->pickUpSound));
}

TEST_F(TrayTest, TheHeldItemHangsAtItsDepthUnderTheCursorWithItsTurnAndScale)
{
    cMatrix turned;
    turned.MakeRotationZ(0.5F);
    cMatrix scaled;
    scaled.MakeScaleTranslation(cVector3d(), cVector3d(2.0F, 2.0F, 2.0F));
    cMatrix look = turned * scaled;
    look.SetRow(3, cVector3d(100.0F, 300.0F, -8.0F));
    a->transform.SetLocalMatrix(look);
    // The stored home has to change with the coin, or the tray would still hold the old place,
    // turn and scale for it.
    tray->homes[0] = look;
    GameFrame(0.0F);
    // A copy, because the coin's world matrix changes once it is held; the reference taken below
    // follows the live one.
    const cMatrix before = a->transform.worldMatrix;
    // This is 40 right and 40 up from the coin's corner. With the turn of 0.5 and the scale of 2
    // undone, that is about 27 and 8 along its sides of 72, so the click still hits.
    Click(140, 340);
    ASSERT_EQ(tray->held, a);
    MoveTo(700, 200);
    GameFrame(0.02F);
    const cMatrix& held = a->transform.worldMatrix;
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(held.GetRow(row), before.GetRow(row)) << row;
    }
    // The coin's origin goes to the cursor; the offset of 40 at which it was grabbed isn't kept.
    EXPECT_NEAR(held.m[3][0], 700.0F, 1.0F);
    EXPECT_NEAR(held.m[3][1], 200.0F, 1.0F);
    EXPECT_EQ(held.m[3][2], -1700.0F);
}

// The second wall is given a half turn, so its contact normal is the reverse of the first one's.
// Their sum is zero and has no direction to normalize, and the first wall's normal, straight up,
// is expected instead.
TEST_F(GameHelpersTest, OppositeContactNormalsGiveTheFirst)
{
    AddScenes(R"(<resource name="t_contacts" type="scene_resource">
        <geometry name="wall1" model="mg_crate_h" local="1 0 0 0 1 0 0 0 1 300 300 0"/>
        <geometry name="wall2" model="mg_crate_h" local="-1 0 0 0 -1 0 0 0 1 500 400 0"/>
        <geometry name="walker" model="mg_coin_1" local="1 0 0 0 1 0 0 0 1 340 300 0"/>
    </resource>)");
    auto* scene = new cGameObject("scene", manager.camera);
    BuildFromScene(*scene, "t_contacts");
    GameFrame(0.0F);
    cCollisionSet walls;
    walls.CollectNumbered(*scene, "wall");
    ASSERT_EQ(walls.objects.size(), 2U);
    cGameObject* walker = scene->hierarchy->FindChild("walker");
    cVector3d normal;
    ASSERT_TRUE(AverageContactNormal(normal, walls, *walker));
    EXPECT_NEAR(normal.x, 0.0F, 1e-5F);
    EXPECT_NEAR(normal.y, 1.0F, 1e-5F);

    cMatrix away;
    away.MakeTranslation(900.0F, 700.0F, 0.0F);
    walker->transform.SetLocalMatrix(away);
    // Asked right after the move with no frame between, so the new place must count at once. With
    // no contact the normal is also reset to zero, not left at the earlier (0, 1).
    EXPECT_FALSE(AverageContactNormal(normal, walls, *walker));
    EXPECT_EQ(normal.Length(), 0.0F);
}

} // namespace
