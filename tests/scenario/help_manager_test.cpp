// The help manager over a location: each key once per player, the 0.3 s before a click counts, a target that must
// be hit (by its own drawing or by its children's) and whose click also reaches the location, and the pulse.

#include "engine/foundation/app/input_manager.h"
#include "engine/platform/input.h"
#include "game/panel/help_manager.h"
#include "game/scenario/game_logic.h"
#include "location_fixture.h"

#include <gtest/gtest.h>

namespace {

// The chair gets no controller of its own in these tests, only its leg does, so it can be hit only
// through the child.
const char* const kScenes = R"(
<resource name="hall" type="scene_resource">
  <object name="lamp" tooltip="true"/>
  <object name="chair" tooltip="true"><object name="leg"/></object>
</resource>)";

const char* const kScenario = R"(<scenario><state name="startup"><click/></state></scenario>)";

class HelpTest : public location_test::LocationTest
{
protected:
    HelpTest()
    {
        AddScenes(kScenes);
        AddScenario("hall", kScenario);
        platform::input::Reset();
        cInputManager::Instance().Init(false);
        cInputManager::Instance().OnActivate(true);
        // Made before the location opens, because the location is what makes the help manager
        // visible.
        help = new cHelpManager(nullptr);
        Frame();
        hall = OpenLocation("hall");
        // Steps until the location works, at most five times, so that a location that never gets
        // there cannot hang the tests.
        for (int i = 0; i < 5 && hall->state != cWindow::kWorking; ++i) {
            Step(0.1F);
        }
        lamp = hall->FindObject("lamp");
        chair = hall->FindObject("chair");
        // The tests steer these two controllers directly, so whether a click hits does not depend
        // on the mouse position.
        lamp->SetController(m_lampHit = new scene_test::cRecordingController(lamp, &m_drawn));
        cGameObject* leg = chair->hierarchy->FindChild("leg");
        leg->SetController(m_legHit = new scene_test::cRecordingController(leg, &m_drawn));
    }
    ~HelpTest() override { scene_test::ClearScene(); }

    // One frame; the left button down in it when asked, up otherwise.
    void Step(float dt, bool leftDown = false)
    {
        auto& mouse = const_cast<sInputState&>(cInputManager::Instance().Mouse());
        // The old state is copied before it is overwritten; the difference between the two halves
        // is what marks a press or a release.
        mouse.previous[MOUSE_LEFT] = mouse.current[MOUSE_LEFT];
        mouse.current[MOUSE_LEFT] = leftDown ? 1 : 0;
        Frame(dt);
    }
    // The first step makes sure the button was up, so the second is a real press. All three take
    // no time, so a click never adds to the 0.3 s the help waits.
    void Click()
    {
        Step(0.0F);
        Step(0.0F, true);
        Step(0.0F);
    }
    // The object the location's logic took the last click on.
    std::string Clicked() const { return hall->logic->lastClickedName; }

    cHelpManager* help = nullptr;
    cLocationForm* hall = nullptr;
    cGameObject* lamp = nullptr;
    cGameObject* chair = nullptr;
    scene_test::cRecordingController* m_lampHit = nullptr;
    scene_test::cRecordingController* m_legHit = nullptr;

private:
    std::vector<std::string> m_drawn;
};

TEST_F(HelpTest, AKeyShowsOncePerPlayerAndAClickCountsOnlyAfterThreeTenthsOfASecond)
{
    ASSERT_TRUE(help->bag.visible) << "the location shows the help manager";
    help->ShowHelp("d", "lamp_help", lamp, nullptr);
    EXPECT_TRUE(help->helpActive);
    EXPECT_FALSE(IsLocationInputAllowed(hall));
    EXPECT_TRUE(IsLocationLogicBlocked(hall));
    Step(0.2F);
    Click();
    EXPECT_TRUE(help->helpActive) << "0.2 s after it showed";
    // 0.2 and 0.11 add up to 0.31 s, just past the limit, while the first click came at 0.2 s.
    Step(0.11F);
    Click();
    EXPECT_FALSE(help->helpActive) << "0.31 s after it showed";
    EXPECT_TRUE(Profile().helpShown.at("lamp_help"));
    EXPECT_TRUE(IsLocationInputAllowed(hall));

    help->ShowHelp("d", "lamp_help", lamp, nullptr);
    EXPECT_FALSE(help->helpActive) << "the same key again shows nothing";
    help->ShowHelp("d", "", lamp, nullptr);
    EXPECT_TRUE(help->helpActive) << "a help without a key shows every time";
    // Closes the help without a key, so that the check after the change of player cannot pass on a
    // help that is still open.
    Step(0.4F);
    Click();

    // The shown keys are kept in the player's profile, so for a new player the same key is unused
    // again.
    cProfileManager::Instance().CreateProfile(u"B");
    cProfileManager::Instance().SelectProfile(u"B");
    help->ShowHelp("d", "lamp_help", lamp, nullptr);
    EXPECT_TRUE(help->helpActive) << "another player sees it";
}

TEST_F(HelpTest, WithATargetOnlyAClickOnItClosesTheHelpAndTheSameClickReachesTheLocation)
{
    help->ShowHelp("d", "lamp_help", lamp, lamp);
    // Goes well past 0.3 s, so when the next click leaves the help open, the missed target is the
    // only reason.
    Step(0.5F);
    EXPECT_LT(lamp->transform.localColor.a, 1.0F) << "the target pulses";
    m_lampHit->hit = false;
    Click();
    EXPECT_TRUE(help->helpActive) << "a click elsewhere";
    EXPECT_EQ(Clicked(), "");

    m_lampHit->hit = true;
    Step(0.0F);
    // Presses without releasing, since Click would run a further frame; the closing and the
    // location's click are both checked right after the press.
    Step(0.0F, true);
    EXPECT_FALSE(help->helpActive);
    EXPECT_EQ(Clicked(), "lamp") << "the closing click also counts as a click on the lamp";
    EXPECT_FLOAT_EQ(lamp->transform.localColor.a, 1.0F) << "opaque white again";
    EXPECT_EQ(help->Target(), nullptr);
    EXPECT_FALSE(help->helpClosed) << "cleared by the location once its logic has read it";
}

TEST_F(HelpTest, ATargetWithoutADrawingOfItsOwnIsHitThroughItsChildren)
{
    help->ShowHelp("lt", "chair_help", chair, chair);
    Step(0.4F);
    // Only the leg reports a hit, yet the target given to ShowHelp is the chair.
    m_legHit->hit = true;
    Click();
    EXPECT_FALSE(help->helpActive) << "play cannot stay blocked behind a target that draws nothing itself";
}

TEST_F(HelpTest, ASecondHelpGivesTheOldTargetItsColourBackAndHidingForgetsTheTarget)
{
    help->ShowHelp("d", "lamp_help", lamp, lamp);
    Step(0.5F);
    ASSERT_LT(lamp->transform.localColor.a, 1.0F);
    // The first help is still open and its lamp is partly transparent, so replacing the target has
    // to restore the lamp's colour before letting go of it.
    help->ShowHelp("d", "chair_help", chair, chair);
    EXPECT_FLOAT_EQ(lamp->transform.localColor.a, 1.0F);
    EXPECT_EQ(help->Target(), chair);
    // Hiding has to drop the pointer as well, because the target belongs to the location and may
    // be destroyed before the help manager is used again.
    help->Hide();
    EXPECT_EQ(help->Target(), nullptr) << "a target of a location that goes is never touched again";
}

} // namespace
