// The flow commands: waits, events, mini-games and states.

#include "command_test_support.h"
#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/platform/clock.h"
#include "game/minigames/mini_game.h"
#include "game/scenario/commands/flow_commands.h"

#include <gtest/gtest.h>

using namespace commandtest;
using scenariotest::Trace;

namespace {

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
        platform::SetCounterOverride(nullptr);
        Mouse() = sInputState();
    }
    void Advance(double seconds)
    {
        now += static_cast<std::int64_t>(seconds * static_cast<double>(platform::CounterFrequency()));
    }
    static sInputState& Mouse() { return const_cast<sInputState&>(cInputManager::Instance().Mouse()); }
    // Steps the walk from the resume command, as the logic does each frame.
    void Step()
    {
        Trace().clear();
        resume = RunCommandTree(resume != nullptr ? resume : logic->GetState(""));
    }

    std::int64_t now = 1000000000;
    cCommand* resume = nullptr;
};

TEST_F(FlowCommands, ADelayWaitsItsTimeAClickOrNothingWhenNegative)
{
    Load(R"(<delay><item name="1.5"/><t_done id="after"/></delay>)");
    Step();
    Advance(1.4);
    Step();
    EXPECT_TRUE(Trace().empty());
    Advance(0.2);
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"after"}));

    Load(R"(<delay><item name="click"/><t_done id="after"/></delay>)");
    resume = nullptr;
    Mouse().current[MOUSE_LEFT] = 1;
    Mouse().previous[MOUSE_LEFT] = 1; // held since the last frame: no new press
    Step();
    EXPECT_TRUE(Trace().empty());
    Mouse().previous[MOUSE_LEFT] = 0;
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"after"}));

    // A negative time counts as 0, which waits only while the location is busy; it is not.
    Load(R"(<delay><item name="-3"/><t_done id="after"/></delay>)");
    EXPECT_EQ(First<cDelayCmd>().time, 0.0F);
    resume = nullptr;
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"after"}));
}

TEST_F(FlowCommands, OneRaiseFiresTheFirstEventReachedAndClearsEveryEventOfThatName)
{
    Load(R"(<event name="open"><t_done id="first"/></event>)"
         R"(<t_skip id="other"><event name="open"><t_done id="second"/></event></t_skip>)"
         R"(<event name="open"><t_done id="third"/></event><t_done id="idle"/>)");
    ASSERT_EQ(logic->eventCommands.size(), 3u);
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"other", "idle"}));
    logic->RaiseEvent("open");
    resume = nullptr;
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"first"}));
    resume = nullptr;
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"other", "idle"}));
    logic.reset();
}

TEST_F(FlowCommands, AGameGivesWinWithoutAMiniGameAndTheResultOnceItsWindowCloses)
{
    Load(R"(<game><item name="no_such_game" arg="intro"/>)"
         R"(<t_done id="won" result="win"/><t_done id="closed" result=""/></game>)");
    auto& game = First<cGameCmd>();
    EXPECT_EQ(game.miniGame, nullptr);
    Step();
    EXPECT_EQ(game.outcome, "win");
    EXPECT_EQ(Trace(), (std::vector<std::string>{"won"}));

    for (const char* result : {"win", ""}) {
        cMiniGame miniGame("boat", nullptr);
        game.miniGame = &miniGame;
        resume = nullptr;
        Step();
        EXPECT_EQ(miniGame.state, cWindow::kAppear);
        EXPECT_TRUE(Trace().empty());
        Step();
        EXPECT_TRUE(Trace().empty());
        miniGame.result = result;
        miniGame.Hide();
        Step();
        EXPECT_EQ(game.outcome, result);
        EXPECT_EQ(Trace(), (std::vector<std::string>{*result != 0 ? "won" : "closed"}));
        game.miniGame = nullptr;
    }
}

TEST_F(FlowCommands, AStateCommandEndsTheWalkAndTheNextWalkRunsTheNewState)
{
    LoadDocument(R"(<scenario><state name="main"><state name="cellar"><t_done id="no"/></state></state>)"
                 R"(<state name="cellar"><t_done id="down"/></state></scenario>)");
    Step();
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(logic->GetStateName(), "cellar");
    Step();
    EXPECT_EQ(Trace(), (std::vector<std::string>{"down"}));
}

} // namespace
