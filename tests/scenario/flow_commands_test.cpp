// The flow commands: waits, events, mini-games and states.

#include "command_test_support.h"
#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/io/stream.h"
#include "engine/platform/clock.h"
#include "engine/scene/motion_player.h"
#include "engine/scene/motion_resource.h"
#include "engine/scene/object_motion.h"
#include "game/minigames/mini_game.h"
#include "game/minigames/mini_game_factory.h"
#include "game/scenario/commands/flow_commands.h"
#include "game/scenario/location_node.h"

#include <gtest/gtest.h>

using namespace commandtest;
using scenariotest::Trace;

namespace {

// Lets a test control time and the mouse. The platform counter reads the fixture's own tick count,
// and button states are written straight into the input manager. Both are global, so the
// destructor puts them back.
class FlowCommands : public CommandFixture
{
protected:
    FlowCommands()
    {
        platform::SetCounterOverride([this] { return now; });
        cWin32Application::Instance();
    }
    ~FlowCommands() override
    {
        // The override captured this fixture, so it must be gone before the fixture is.
        platform::SetCounterOverride(nullptr);
        Mouse() = sInputState();
    }
    void Advance(double seconds)
    {
        now += static_cast<std::int64_t>(seconds * static_cast<double>(platform::CounterFrequency()));
    }
    // The input manager hands out its mouse state as const; the cast lets a test set buttons
    // without real input.
    static sInputState& Mouse() { return const_cast<sInputState&>(cInputManager::Instance().Mouse()); }

    // Counter ticks, not seconds. Advance alone moves them, so no time passes between two steps
    // unless a test says so.
    std::int64_t now = 1000000000;
};

TEST_F(FlowCommands, ADelayWaitsItsTimeAClickOrNothingWhenNegative)
{
    Load(R"(<delay><item name="1.5"/><t_done id="after"/></delay>)");
    Step();
    Advance(1.4);
    Step();
    EXPECT_TRUE(Trace().empty());
    // 1.4 s was still short of 1.5 s; with 0.2 s more the delay has waited 1.6 s and lets its
    // child run.
    Advance(0.2);
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"after"}));

    Load(R"(<delay><item name="click"/><t_done id="after"/></delay>)");
    // Load replaced the state "main", while resume still refers to the earlier tree. It is dropped
    // so that Step begins at the new root.
    resume = nullptr;
    Mouse().current[MOUSE_LEFT] = 1;
    Mouse().previous[MOUSE_LEFT] = 1; // held since the last frame: no new press
    Step();
    EXPECT_TRUE(Trace().empty());
    // Down now and up in the last frame makes a new press, which is what the delay waits for.
    Mouse().previous[MOUSE_LEFT] = 0;
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"after"}));

    // A negative time counts as 0, which waits only while the location is busy; it is not.
    Load(R"(<delay><item name="-3"/><t_done id="after"/></delay>)");
    // Checked before any step, so the negative value was already turned into 0 when the item was
    // read.
    EXPECT_EQ(First<cDelayCmd>().time, 0.0F);
    resume = nullptr;
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"after"}));
}

TEST_F(FlowCommands, OneRaiseFiresTheFirstEventReachedAndClearsEveryEventOfThatName)
{
    // The second event sits below a command that does not fire, so no walk reaches it. It still
    // has to be registered and cleared with the others.
    Load(R"(<event name="open"><t_done id="first"/></event>)"
         R"(<t_skip id="other"><event name="open"><t_done id="second"/></event></t_skip>)"
         R"(<event name="open"><t_done id="third"/></event><t_done id="idle"/>)");
    // Events register with the logic as the scenario is read, the nested one included.
    ASSERT_EQ(logic->eventCommands.size(), 3u);
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"other", "idle"}));
    logic->RaiseEvent("open");
    resume = nullptr;
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first"}));
    resume = nullptr;
    Step();
    // Had the raise stayed set on the third event, this walk would give "other", "third". Reaching
    // "idle" shows that it was cleared although the walk before ended at the first event.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"other", "idle"}));
}

TEST_F(FlowCommands, AGameGivesWinWithoutAMiniGameAndTheResultOnceItsWindowCloses)
{
    cMiniGameFactory::Instance().registry.Register(
        "t_boat", [](const std::string& keyword, cGameObject* parent) { return new cMiniGame(keyword, parent); });
    // The closing game tag is part of this text, so the strings put before it open the element and
    // leave it open.
    const char* branches = R"(<t_done id="won" result="win"/><t_done id="closed" result=""/></game>)";
    Load(std::string(R"(<game><item name="no_such_game" arg="intro"/>)") + branches);
    // A name the factory does not know leaves no mini-game, and the command then finishes at once
    // with "win" instead of blocking the scenario.
    EXPECT_EQ(First<cGameCmd>().miniGame, nullptr);
    Step();
    EXPECT_EQ(First<cGameCmd>().outcome, "win");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"won"}));

    Load(std::string(R"(<game><item name="t_boat"/>)") + branches + R"(<game><item name="t_boat"/></game>)");
    auto& game = First<cGameCmd>();
    ASSERT_NE(game.miniGame, nullptr);
    // Two commands naming the same mini-game share one window instead of each making its own.
    EXPECT_EQ(dynamic_cast<cGameCmd*>(logic->GetState("")->children.at(1))->miniGame, game.miniGame);
    // One round per way of closing: with "win" the child "won" runs, and with an empty result the
    // child "closed".
    for (const char* result : {"win", ""}) {
        resume = nullptr;
        Step();
        EXPECT_EQ(game.miniGame->state, cWindow::kAppear);
        // The window is open now, so a second step has to keep waiting and run neither branch.
        Step();
        EXPECT_TRUE(Trace().empty());
        game.miniGame->result = result;
        // The result is set before the window hides, because the next step reads it. No frame runs
        // in between, so the command does not wait for the window to finish disappearing.
        game.miniGame->Hide();
        Step();
        EXPECT_EQ(game.outcome, result);
        EXPECT_EQ(Trace(), (std::vector<std::string>{*result != 0 ? "won" : "closed"}));
    }
}

TEST_F(FlowCommands, ADelayOfZeroWaitsForAStartedClipButNotForALoopingOneUntilItIsFinished)
{
    RegisterMotionResource();
    sMotionData keys;
    keys.times = {0.0F, 1.0F};
    keys.positions = {{0.0F, 0.0F, 0.0F, 0.0F}, {10.0F, 0.0F, 0.0F, 0.0F}};
    cMemoryStream bytes;
    ASSERT_TRUE(WriteMotionData(bytes, keys));
    scene_test::cTempResource motion("motion", "door_motion", scene_test::StreamBytes(bytes));
    // Both clips last 1 s; "open" plays once and "sway" loops. The motion resource was registered
    // first because the door refers to it by name.
    Build(
        R"(<object name="door" tooltip="true" motion="door_motion">)"
        R"(<add_motion name="open" last="1" length="1"/><add_motion name="sway" last="1" length="1" loop="true"/></object>)");
    cMotionPlayer* door = Object("door")->motion->GetPlayer();
    ASSERT_NE(door, nullptr);
    // The delay is a child of the animation, so it begins once the clip has been started. This
    // text also closes the animation element.
    const char* wait = R"(<delay><item name="0"/><t_done id="after"/></delay></animation>)";

    Load(std::string(R"(<animation><item a="start" b="open"/>)") + wait);
    Step();
    EXPECT_TRUE(door->playing);
    EXPECT_TRUE(Trace().empty());
    // Step runs no frame, so the player is advanced by hand. After 0.6 s the clip of 1 s is still
    // going; after 1.2 s it has ended and the delay gives way.
    door->Update(0.6F);
    Step();
    EXPECT_TRUE(Trace().empty());
    door->Update(0.6F);
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"after"}));

    resume = nullptr;
    Load(std::string(R"(<animation><item a="start" b="sway"/>)") + wait);
    Step();
    // A looping clip would never end, so the delay does not wait for it: the child runs in the
    // very step that starts the clip.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"after"}));
    EXPECT_TRUE(door->playing);

    resume = nullptr;
    // "finish" lets the loop run to its end and stop there. That makes it something to wait for:
    // still playing at 0.5 s, over at 1.1 s.
    Load(std::string(R"(<animation><item x="finish" y="sway"/>)") + wait);
    Step();
    EXPECT_TRUE(Trace().empty());
    door->Update(0.5F);
    Step();
    EXPECT_TRUE(Trace().empty());
    door->Update(0.6F);
    Step();
    EXPECT_FALSE(door->playing);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"after"}));
    scene_test::ClearScene(); // the players hold the motion resource
}

TEST_F(FlowCommands, ASublocationWaitsUntilClosedUnlessItClosesInstantlyAndClosesItselfWithoutItems)
{
    Build(R"(<object name="door" tooltip="true"/>)", R"(<resource name="closet" type="scene_resource">)"
                                                     R"(<object name="shelf" tooltip="true"/></resource>)");
    Load(R"(<sublocation><item name="closet"/><t_done id="closed"/></sublocation>)");
    // The form exists as soon as the command has been read; the first step merely opens it.
    cLocationForm* closet = First<cSublocationCmd>().sublocation;
    ASSERT_NE(closet, nullptr);
    Step();
    EXPECT_EQ(location->node->open, closet);
    EXPECT_TRUE(closet->bag.visible);
    EXPECT_TRUE(Trace().empty());
    closet->Hide();
    // Hide only begins the closing. Frames have to run until the closet is invisible, and the
    // command waits that long.
    ASSERT_TRUE(qd7test::WaitUntil([&] {
        Frame(0.1F);
        return !closet->bag.visible;
    }));
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"closed"}));

    resume = nullptr;
    // With instant_close the child runs in the same step, while the closet is open. The checks
    // compare with the earlier pointer, so both commands use the same form.
    Load(R"(<sublocation><item name="instant_close"/><item name="closet"/><t_done id="now"/></sublocation>)");
    Step();
    EXPECT_EQ(location->node->open, closet);
    EXPECT_TRUE(closet->bag.visible);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"now"}));

    // The closet's own scenario closes it with an empty sublocation.
    scenariotest::LoadScenario(*closet->logic, R"(<scenario><state name="main"><sublocation/></state></scenario>)");
    closet->logic->SelectState("main");
    RunCommandTree(closet->logic->GetState(""));
    EXPECT_EQ(closet->state, cWindow::kDisappear);
}

TEST_F(FlowCommands, AStateCommandEndsTheWalkAndTheNextWalkRunsTheNewState)
{
    // A state element inside a state is a command that switches; one directly under the scenario
    // is a declaration. The command's own child "no" must not run.
    LoadDocument(R"(<scenario><state name="main"><state name="cellar"><t_done id="no"/></state></state>)"
                 R"(<state name="cellar"><t_done id="down"/></state></scenario>)");
    Step();
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(logic->GetStateName(), "cellar");
    // Step continues from what the last walk returned, so that value must not lead back into
    // "main".
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"down"}));
}

TEST_F(FlowCommands, AStateOffersItsChangeAndTheTargetsHintsButDoesNotWalkTheCurrentStateAgain)
{
    // The first command leads to the state it stands in. Following it for hints would collect the
    // same list without end, so it adds its own entry and goes no further.
    LoadDocument(R"(<scenario><state name="main"><state name="main"/><state name="cellar"/></state>)"
                 R"(<state name="cellar"><location><item name="loc02"/></location></state></scenario>)");
    ResetHintQuery();
    std::vector<sHintCandidate> list;
    logic->GetState("")->CollectHints(list, false);
    std::vector<int> kinds;
    for (const sHintCandidate& candidate : list) {
        kinds.push_back(candidate.kind);
    }
    // One entry for the change to "main", one for the change to "cellar", then the exit offered by
    // the location command inside "cellar".
    EXPECT_EQ(kinds, (std::vector<int>{HINT_STATE, HINT_STATE, HINT_EXIT}));
}

TEST_F(FlowCommands, AnAnimationOfAnotherLocationChangesOnlyItsSavedRecord)
{
    sAnimationState open;
    open.name = "open";
    open.position = 0.7F;
    Profile().locations["loc02"].motions["gate"] = open;
    // A reference and not a copy, so the checks below see what each Start writes into the profile.
    const sAnimationState& saved = Profile().locations["loc02"].motions["gate"];
    // The third attribute names the location and the second the clip, which matches the name in
    // the record stored under "gate". Playing backward keeps the position at 0.7.
    Load(R"(<animation><item a="backward" b="open" c="loc02"/><item a="start" b="open" c="loc09"/></animation>)");
    First<cAnimationCmd>().Start();
    EXPECT_TRUE(saved.playing);
    EXPECT_TRUE(saved.backward);
    EXPECT_FLOAT_EQ(saved.position, 0.7F);
    // Nothing is saved for loc09, and the command must not add a record. The test uses count
    // because operator[] would create one itself.
    EXPECT_EQ(Profile().locations.count("loc09"), 0u);

    Load(R"(<animation><item a="start" b="open" c="loc02"/></animation>)");
    First<cAnimationCmd>().Start();
    EXPECT_TRUE(saved.playing);
    EXPECT_FALSE(saved.backward);
    // Unlike "backward", "start" begins the clip anew: the position goes from 0.7 to 0 and the
    // direction is forward again.
    EXPECT_FLOAT_EQ(saved.position, 0.0F);

    Load(R"(<animation><item a="halt" b="open" c="loc02"/></animation>)");
    First<cAnimationCmd>().Start();
    EXPECT_FALSE(saved.playing);
}

} // namespace
