// The hint control: the charge fills in 30 s (1 s in cheat mode) with one full sound, the buttons follow it and the
// allowed flag, the arrow stands at the edge of the play area pointing at the target on either side, and a click
// while a dialog runs does nothing.

#include "dialog_test_support.h"
#include "game/panel/dialog_manager.h"
#include "game/profile/profile.h"
#include "hint_fixture.h"
#include "scene/scene_fixture.h"

#include <gtest/gtest.h>

namespace {

using panel_test::Candidate;
using panel_test::HintTest;

// Both buttons must agree. With one on and one off, this and ButtonsDisabled are both false, so
// neither can stand in for the negation of the other.
bool ButtonsEnabled(const cGamePanel& panel)
{
    return panel.hint.Button(0)->bag.enabled && panel.hint.Button(1)->bag.enabled;
}

bool ButtonsDisabled(const cGamePanel& panel)
{
    return !panel.hint.Button(0)->bag.enabled && !panel.hint.Button(1)->bag.enabled;
}

TEST_F(HintTest, FromEmptyTheChargeIsFullAfterThirtySecondsWithOneFullSoundAndTheButtonsFollowIt)
{
    ASSERT_NE(panel->hint.Button(0), nullptr);
    ASSERT_NE(panel->hint.Button(1), nullptr);
    cGameObject* charging = Child("panel1/hint_button/hint_animation");
    Profile().hintCharge = 0.0F;
    // At 1/30 per second, 29.9 s gives about 0.997, just short of full. The next 0.2 s would reach
    // about 1.003, so the exact 1.0 expected below also shows that the charge is capped.
    Run(29.9F, 0.1F);
    EXPECT_LT(Profile().hintCharge, 1.0F);
    EXPECT_FALSE(panel->hint.IsFull());
    EXPECT_FALSE(Played("hint_full"));
    EXPECT_TRUE(ButtonsDisabled(*panel)) << "disabled while charging";
    EXPECT_TRUE(charging->bag.visible) << "the charge shows from empty on";
    Run(0.2F, 0.1F);
    EXPECT_FLOAT_EQ(Profile().hintCharge, 1.0F);
    EXPECT_TRUE(Played("hint_full"));
    // Forgets the sound just checked, so that a later "hint_full" can only come from a second
    // playing.
    cSoundPlayer::Instance().Clear();
    Run(0.6F, 0.1F);
    EXPECT_TRUE(ButtonsEnabled(*panel));
    EXPECT_FALSE(charging->bag.visible) << "hidden once the glow has ended";
    // The saved charge is 1 and the buttons are on, yet IsFull is false again once the glow is
    // over. It must not be used to ask whether a hint can be spent; the charge in the profile
    // tells that.
    EXPECT_FALSE(panel->hint.IsFull());
    Run(2.0F, 0.1F);
    EXPECT_FALSE(Played("hint_full")) << "the full sound plays once";

    // A mini-game clears the allowed flag: the full buttons stay off until it sets it again.
    panel->hint.enabled = false;
    // The flag is only applied by the control's update, so each change needs a frame before the
    // buttons show it.
    Frame(0.1F);
    EXPECT_TRUE(ButtonsDisabled(*panel));
    panel->hint.enabled = true;
    Frame(0.1F);
    EXPECT_TRUE(ButtonsEnabled(*panel));
}

TEST_F(HintTest, InCheatModeTheChargeFillsInOneSecondAndASavedChargeOutOfRangeStillMoves)
{
    cProfileManager::Instance().cheatMode = true;
    Profile().hintCharge = 0.0F;
    Run(0.9F, 0.1F);
    EXPECT_LT(Profile().hintCharge, 1.0F);
    Run(0.2F, 0.1F);
    EXPECT_FLOAT_EQ(Profile().hintCharge, 1.0F);
    // The cases below count on the ordinary rate, where one frame of 3 s adds 3/30 = 0.1.
    cProfileManager::Instance().cheatMode = false;

    struct sCase
    {
        float saved;
        float after;
    };
    // NaN and -5 both count as empty and end at 0.1, while 7 is cut to 1. NaN needs care of its
    // own: every ordered comparison with it is false, so a plain clamp would let it through and
    // the charge would stay NaN for good.
    for (const sCase& c : {sCase{std::numeric_limits<float>::quiet_NaN(), 3.0F / 30.0F}, sCase{-5.0F, 3.0F / 30.0F},
                           sCase{7.0F, 1.0F}}) {
        Profile().hintCharge = c.saved;
        Frame(3.0F);
        EXPECT_NEAR(Profile().hintCharge, c.after, 1e-5F) << c.saved;
    }
}

TEST_F(HintTest, AnArrowStandsAtTheEdgeOfThePlayAreaAndItsYAxisPointsAtTheTargetOnEitherSide)
{
    cGameObject* arrow = Child("hint_arrow");
    // The target lies below the play area, so the arrow keeps its x of 400 and stops at the lower
    // edge, y 148.
    logic.candidates[quay] = {Candidate(HINT_TAKE, 400.0F, 100.0F)};
    panel->hint.OnHintButton(nullptr);
    EXPECT_TRUE(arrow->bag.visible);
    const cVector3d at = At(arrow);
    EXPECT_FLOAT_EQ(at.x, 400.0F);
    EXPECT_FLOAT_EQ(at.y, 148.0F);
    EXPECT_FLOAT_EQ(at.z, -1600.0F);
    EXPECT_FLOAT_EQ(Profile().hintCharge, 0.0F) << "an ordinary target below the play area still spends the charge";
    EXPECT_FALSE(Child("hint_fx")->bag.visible);

    struct sCase
    {
        float x, y;
        cVector3d dir;
    };
    // The two slanted cases mirror each other about the screen's middle: 1200 and -176 are both
    // 688 away from x = 512, so only the sign of x differs. Each expected direction has length 1
    // (0.64 + 0.36), so the arrow's Y axis must be turned without being scaled.
    for (const sCase& c : {sCase{-200.0F, 400.0F, {-1.0F, 0.0F, 0.0F}}, sCase{1300.0F, 400.0F, {1.0F, 0.0F, 0.0F}},
                           sCase{1200.0F, 900.0F, {0.8F, 0.6F, 0.0F}}, sCase{-176.0F, 900.0F, {-0.8F, 0.6F, 0.0F}},
                           sCase{500.0F, 20.0F, {0.0F, -1.0F, 0.0F}}}) {
        // The button press above has spent the charge. ShowHint needs none, and it can be called
        // again without HideHint to aim the same arrow anew.
        panel->hint.ShowHint(cVector3d(c.x, c.y, -1200.0F), cHintControl::kTarget, "");
        const cVector3d yAxis = arrow->transform.worldMatrix.GetRow(1);
        EXPECT_NEAR(yAxis.x, c.dir.x, 1e-5F) << c.x << ", " << c.y;
        EXPECT_NEAR(yAxis.y, c.dir.y, 1e-5F) << c.x << ", " << c.y;
    }
    panel->hint.HideHint();
    EXPECT_FALSE(arrow->bag.visible);
}

TEST_F(HintTest, AClickOnTheFullButtonShowsTheHintButWhileADialogRunsItDoesNothing)
{
    logic.candidates[quay] = {Candidate(HINT_TAKE, 300.0F, 400.0F)};
    const auto strings = dialog_test::Strings(dialog_test::kOnePhrase);
    auto* dialogs = new cDialogManager(panel);
    dialog_test::HoldDialog(*dialogs);
    ASSERT_TRUE(dialogs->IsActive());
    Frame(0.0F);
    // The dialog leaves the buttons enabled, so the click must be refused when it is handled; the
    // state of the button does not stop it.
    ASSERT_TRUE(ButtonsEnabled(*panel));
    ClickButton(panel_test::kHintX, panel_test::kHintY);
    EXPECT_FALSE(Child("hint_fx")->bag.visible);
    EXPECT_FLOAT_EQ(Profile().hintCharge, 1.0F);
    EXPECT_FALSE(Played("hint"));

    dialogs->Hide();
    ASSERT_FALSE(dialogs->IsActive());
    // The same click at the same point now works, which shows that the first one did land on the
    // button and that only the dialog held it back.
    ClickButton(panel_test::kHintX, panel_test::kHintY);
    EXPECT_TRUE(Child("hint_fx")->bag.visible);
    EXPECT_FLOAT_EQ(Profile().hintCharge, 0.0F);
    EXPECT_TRUE(Played("hint"));
    EXPECT_TRUE(panel->hint.IsCursorOverHintButtons()) << "either button counts";
    // The text find list's strip, where the other button is, shows while a text search is open.
    panel->hierarchy->FindChild("ispy_text_parent")->SetVisible(true);
    MoveMouse(panel_test::kTextHintX, panel_test::kTextHintY);
    Frame(0.0F);
    EXPECT_TRUE(panel->hint.IsCursorOverHintButtons());
    MoveMouse(500.0F, 500.0F);
    Frame(0.0F);
    EXPECT_FALSE(panel->hint.IsCursorOverHintButtons());
}

// A panel whose scene has none of the hint objects, buttons or journal (here: no scene at all).
class HintsWithoutObjects : public qd7profile::ProfileFolderTest
{
protected:
    // The scene is emptied first, so the panel cannot find hint objects left over from elsewhere;
    // the fresh player supplies the profile that the control still has to write.
    HintsWithoutObjects()
    {
        scene_test::ClearScene();
        qd7profile::UseFreshPlayer();
    }
    // The scene's objects go while the profile manager still exists. Without a manager the delete
    // gets null and does nothing.
    ~HintsWithoutObjects() override
    {
        scene_test::ClearScene();
        delete cProfileManager::Existing();
    }
};

TEST_F(HintsWithoutObjects, EveryCallLeavesTheMissingObjectsAloneAndTheSavedStateStillMoves)
{
    auto* panel = new cGamePanel(nullptr);
    cObjectManager::Instance().Update(0.0F);
    cGameProfile& profile = *GetCurrentGameProfile();
    profile.hintCharge = 0.0F;
    panel->hint.Update(15.0F);
    EXPECT_FLOAT_EQ(profile.hintCharge, 0.5F);
    // Each way of showing a hint is tried: a target inside the play area, one below it that calls
    // for the arrow, then an exit inside, an exit beyond the left edge and no exits.
    panel->hint.ShowHint(cVector3d(300.0F, 400.0F, -1200.0F), cHintControl::kTarget, "rope");
    panel->hint.ShowHint(cVector3d(300.0F, 20.0F, -1200.0F), cHintControl::kTarget, "");
    panel->hint.ShowExitHints({cVector3d(300.0F, 400.0F, 0.0F)});
    panel->hint.ShowExitHints({cVector3d(-50.0F, 400.0F, 0.0F)});
    panel->hint.ShowExitHints({});
    // From 0.5, 20 s more would give about 1.17, capped at 1. Had one of the calls above spent the
    // charge, it would only reach about 0.67.
    panel->hint.Update(20.0F);
    panel->hint.HideHint();
    EXPECT_FALSE(panel->hint.IsCursorOverHintButtons());
    EXPECT_FLOAT_EQ(profile.hintCharge, 1.0F);

    panel->aims.AddAim("find_key", u"Find the key");
    panel->aims.ScrollDown(nullptr);
    panel->aims.ScrollUp(nullptr);
    panel->aims.Update(0.1F);
    // With no journal to show them there are no rows, but the aim is still recorded in the
    // profile: one entry, whose state is 2 once completed.
    panel->aims.CompleteAim("find_key");
    panel->aims.Refresh();
    EXPECT_EQ(panel->aims.VisibleRows(), 0);
    EXPECT_TRUE(panel->aims.Rows().empty());
    ASSERT_EQ(profile.aims.size(), 1u);
    EXPECT_EQ(profile.aims[0].state, 2u);
}

} // namespace
