// Doubles on the sample scene: the four views and their wrap, the clicks a rotation ignores, the eleven
// differences circled for the win, and a restart that refills the counters.

#include "engine/scene/text_controller.h"
#include "engine/scene/text_object.h"
#include "game/minigames/mini_game_doubles.h"
#include "game/minigames/pick_scene.h"
#include "mini_game_fixture.h"

#include <gtest/gtest.h>

namespace {
using minigame_test::MiniGameTest;

// The arrows' middles.
constexpr int kLeftX = 188;
constexpr int kRightX = 836;
constexpr int kArrowY = 158;

// Helpers that turn scene objects and arrow positions into mouse clicks. The tests tell a circled
// difference by its cleared bag.enabled, and one the player cannot see at present by its cleared
// bag.visible.
class DoublesTest : public MiniGameTest
{
public:
    void ClickOn(cGameObject* object)
    {
        const cVector3d at = object->transform.worldMatrix.GetTranslation();
        Click(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    // A button takes its click when the release is seen, a frame after it is injected.
    void ClickArrow(int x)
    {
        Click(x, kArrowY);
        GameFrame(0.02F);
    }
    // Clicks an arrow and then runs 0.8 s, enough for the rotation to end; without that wait the
    // next click on a difference or an arrow would be ignored.
    void Turn(int x)
    {
        ClickArrow(x);
        Run(0.8F);
    }
    // A null counter, or one that is not a text object, gives "?", so the comparison fails instead
    // of the test crashing.
    static std::u16string Text(cGameObject* counter)
    {
        auto* text = dynamic_cast<cTextObject*>(counter);
        return text != nullptr ? text->text->text : u"?";
    }
};

TEST_F(DoublesTest, ElevenDifferencesCircledInTheirViewsWin)
{
    auto* game = StartGame<cMiniGameDoubles>("l09_2_mg_doubles");
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->broken);
    // The index counts from 0 while the view names count from 1, so index 3 is "turn_4".
    EXPECT_EQ(game->viewIndex, 3);
    EXPECT_EQ(Text(game->tavoNumber), u"5");
    EXPECT_EQ(Text(game->twinNumber), u"6");
    // A difference of another view cannot be clicked.
    cGameObject* hole = game->pick->FindObject("stroke_hole");
    ClickOn(hole);
    EXPECT_TRUE(hole->bag.enabled);
    for (cGameObject* difference : game->views["turn_4"]) {
        ClickOn(difference);
        EXPECT_FALSE(difference->bag.enabled) << difference->name;
    }
    EXPECT_EQ(Text(game->tavoNumber), u"3");
    EXPECT_EQ(Text(game->twinNumber), u"4");
    // The first turn wraps from turn_4 to turn_1, so these three turns visit the views still to be
    // done.
    for (const char* view : {"turn_1", "turn_2", "turn_3"}) {
        Turn(kRightX);
        ASSERT_EQ(game->currentView, view);
        EXPECT_FALSE(game->rotating);
        for (cGameObject* difference : game->views[view]) {
            // Checked before each click, so the win may come only with the last difference and not
            // sooner.
            EXPECT_FALSE(game->won);
            ClickOn(difference);
            EXPECT_FALSE(difference->bag.enabled) << difference->name;
        }
    }
    EXPECT_EQ(Text(game->tavoNumber), u"0");
    EXPECT_EQ(Text(game->twinNumber), u"0");
    EXPECT_TRUE(game->won);
    ASSERT_TRUE(RunUntilClosed(*game, 10.0F));
    EXPECT_EQ(game->result, "win");

    // Showing the same game again after its win starts a new run; the counters and flags are read
    // one frame later.
    game->Show();
    GameFrame(0.02F);
    EXPECT_EQ(Text(game->tavoNumber), u"5");
    EXPECT_EQ(Text(game->twinNumber), u"6");
    EXPECT_EQ(game->currentView, "turn_4");
    for (const auto& [view, list] : game->views) {
        for (cGameObject* difference : list) {
            EXPECT_TRUE(difference->bag.enabled) << difference->name;
            EXPECT_EQ(difference->bag.visible, view == "turn_4") << difference->name;
        }
    }
}

TEST_F(DoublesTest, TheViewsWrapAndAClickDuringARotationIsIgnored)
{
    auto* game = StartGame<cMiniGameDoubles>("l09_2_mg_doubles");
    ASSERT_NE(game, nullptr);
    cSoundPlayer& sounds = cSoundPlayer::Instance();
    // ClickArrow instead of Turn leaves the rotation still running for the checks that follow.
    ClickArrow(kRightX);
    EXPECT_EQ(game->viewIndex, 0) << "right from view 4 gives view 1";
    EXPECT_TRUE(game->rotating);
    for (const auto& [view, list] : game->views) {
        for (cGameObject* difference : list) {
            EXPECT_FALSE(difference->bag.visible) << difference->name;
        }
    }
    // Emptied so that a "rotate" found below could only come from the next two clicks.
    sounds.Clear();
    ClickArrow(kRightX);
    ClickArrow(kLeftX);
    EXPECT_EQ(game->viewIndex, 0) << "the arrows wait for the rotation";
    // The index alone proves little here: had both clicks counted, right and then left would also
    // lead from 0 to 1 and back to 0. The missing sound rules that out.
    EXPECT_FALSE(sounds.HasSound(game->sounds["rotate"]));
    // The view's difference is hidden until the rotation ends.
    cGameObject* foto = game->pick->FindObject("stroke_foto");
    ClickOn(foto);
    EXPECT_TRUE(foto->bag.enabled);
    Run(0.8F);
    EXPECT_FALSE(game->rotating);
    EXPECT_TRUE(foto->bag.visible);
    Turn(kLeftX);
    EXPECT_EQ(game->viewIndex, 3) << "left from view 1 gives view 4";
    EXPECT_EQ(game->currentView, "turn_4");
    Turn(kLeftX);
    EXPECT_EQ(game->currentView, "turn_3");
}

} // namespace
