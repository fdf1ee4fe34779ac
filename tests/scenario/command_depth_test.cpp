// Command trees as deep as scenarios get, where each step of a sequence is nested in the one before: every walk
// over them (read, run, save, restore, hints, reset and delete) reaches the bottom, and a tree deeper than the
// limit keeps what fits.

#include "engine/foundation/io/stream.h"
#include "game/scenario/commands/flow_commands.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_node.h"
#include "location_fixture.h"
#include "scenario_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace scenariotest;

namespace {

// A sequence of `steps` plain steps, each nested in the one before, with the inner element last.
std::string Chain(int steps, const std::string& inner)
{
    std::string text;
    for (int i = 0; i < steps; ++i) {
        text += "<t_done>";
    }
    text += inner;
    for (int i = 0; i < steps; ++i) {
        text += "</t_done>";
    }
    return text;
}

int Depth(const cCommand* root)
{
    int depth = 0;
    for (const cCommand* at = root; !at->children.empty(); at = at->children.front()) {
        ++depth;
    }
    return depth;
}

class CommandDepthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterScriptCommands();
        Trace().clear();
    }
};

// The longest sequence that fits: its last step waits, its second state is reached through a `state` command.
std::string DeepScenario()
{
    return "<scenario><state name=\"main\">" + Chain(kMaxCommandDepth - 1, "<t_done id=\"end\" hint=\"3\"/>") +
           "<state name=\"next\"/></state><state name=\"next\">" +
           Chain(kMaxCommandDepth - 1, "<t_done id=\"far\" hint=\"8\"/>") + "</state></scenario>";
}

TEST_F(CommandDepthTest, TheDeepestSequenceRunsToItsEndSavesRestoresIsHintedAndDeleted)
{
    static_assert(kMaxCommandDepth >= 1000);
    const std::string scenario = DeepScenario();
    cMemoryStream saved;
    {
        auto logic = std::make_unique<cGameLogic>(nullptr, nullptr, nullptr);
        LoadScenario(*logic, scenario);
        logic->SelectState("main");
        cCommand* root = logic->GetState("");
        ASSERT_EQ(Depth(root), kMaxCommandDepth);
        cScriptCmd* end = FindScript(root, "end");
        ASSERT_NE(end, nullptr);
        // The end finishes without children, which ends the walk at the bottom of the sequence.
        EXPECT_EQ(RunCommandTree(root), root);
        EXPECT_EQ(Trace().size(), static_cast<std::size_t>(kMaxCommandDepth));
        EXPECT_EQ(Trace().back(), "end");

        // The hint walk reaches the bottom of this state and of the state the `state` command leads to.
        std::vector<sHintCandidate> hints;
        ResetHintQuery();
        root->CollectHints(hints, false);
        ASSERT_EQ(hints.size(), 3U);
        EXPECT_EQ(hints[0].kind, 3);
        EXPECT_EQ(hints[0].object, "end");
        EXPECT_EQ(hints[1].kind, HINT_STATE);
        EXPECT_EQ(hints[2].kind, 8);
        EXPECT_FALSE(root->hintWalk);

        logic->SetResumeCommand(end);
        root->SaveState(saved);
        ResetCommandTree(root);
        // The logic and its two deep trees are deleted here.
    }
    cGameLogic restored(nullptr, nullptr, nullptr);
    LoadScenario(restored, scenario);
    restored.SelectState("main");
    saved.Seek(0, cStream::kSeekBegin);
    ASSERT_TRUE(restored.GetState("")->LoadState(saved));
    EXPECT_EQ(saved.Remaining(), 0);
    EXPECT_EQ(restored.GetResumeCommand(), FindScript(restored.GetState(""), "end"));
}

TEST_F(CommandDepthTest, ATreeDeeperThanTheLimitKeepsWhatFitsAndTheLaterSiblingsAndSaysSo)
{
    constexpr int kDeep = 20000;
    const std::string scenario = "<scenario><state name=\"main\">" + Chain(kDeep - 1, "<t_done id=\"bottom\"/>") +
                                 "<t_done id=\"after\"/></state><state name=\"other\"><t_done id=\"o\"/></state>"
                                 "</scenario>";
    cGameLogic logic(nullptr, nullptr, nullptr);
    testing::internal::CaptureStderr();
    LoadScenario(logic, scenario);
    const std::string log = testing::internal::GetCapturedStderr();
    cCommand* root = logic.GetState("main");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Depth(root), kMaxCommandDepth);
    EXPECT_EQ(FindScript(root, "bottom"), nullptr);
    ASSERT_EQ(root->children.size(), 2U) << "the sibling after the deep branch is kept";
    EXPECT_EQ(root->children[1], static_cast<cCommand*>(FindScript(root, "after")));
    EXPECT_NE(FindScript(logic.GetState("other"), "o"), nullptr) << "the next state is read as well";
    const std::string expected = "state 'main': " + std::to_string(kDeep - kMaxCommandDepth) +
                                 " commands nested deeper than " + std::to_string(kMaxCommandDepth) + " levels";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    logic.SelectState("main");
    EXPECT_EQ(RunCommandTree(root), root);
    EXPECT_EQ(Trace().size(), static_cast<std::size_t>(kMaxCommandDepth));
}

// Each event command leaves the logic's list when it is deleted, whichever place it held and whatever entered
// after it; the others still fire.
TEST_F(CommandDepthTest, DeletedEventCommandsLeaveTheListAndTheOthersStillFire)
{
    cGameLogic logic(nullptr, nullptr, nullptr);
    LoadScenario(logic, R"(<scenario><state name="a"><event name="x"/><event name="y"/><event name="z"/></state>
                           <state name="b"><event name="w"/></state></scenario>)");
    ASSERT_EQ(logic.eventCommands.size(), 4U);
    cCommand* a = logic.GetState("a");
    delete a->children[0];
    a->children.erase(a->children.begin());
    // A new state enters an event after the deletion; then the state "b" is replaced and its event goes.
    LoadScenario(logic, R"(<scenario><state name="c"><event name="v"/></state><state name="b"/></scenario>)");
    std::vector<const cCommand*> live = {a->children[0], a->children[1], logic.GetState("c")->children[0]};
    ASSERT_EQ(logic.eventCommands.size(), live.size());
    for (const cGameLogic::sEventRecord& record : logic.eventCommands) {
        EXPECT_NE(std::find(live.begin(), live.end(), record.command), live.end());
    }
    logic.RaiseEvent("v");
    logic.RaiseEvent("z");
    EXPECT_EQ(dynamic_cast<cEventCmd*>(logic.GetState("c")->children[0])->fired, 1);
    EXPECT_EQ(dynamic_cast<cEventCmd*>(a->children[1])->fired, 1);
    EXPECT_EQ(dynamic_cast<cEventCmd*>(a->children[0])->fired, 0);
}

class SublocationDepthTest : public location_test::LocationTest
{};

// A sub-location is read while the scenario naming it is being read; its own tree counts its depth afresh.
TEST_F(SublocationDepthTest, ASubLocationNamedDeepInATreeKeepsAllItsCommandsAndOneInsideItselfIsRefused)
{
    RegisterScriptCommands();
    AddScenes(R"(<resource name="hall" type="scene_resource"><object name="lamp" tooltip="true"/></resource>
                 <resource name="closet" type="scene_resource"><object name="shelf"/></resource>)");
    AddScenario("hall", "<scenario><state name=\"startup\">" +
                            Chain(59, "<sublocation><item name=\"closet\"/></sublocation>") + "</state></scenario>");
    AddScenario("closet", "<scenario><state name=\"main\">" + Chain(30, "<t_done id=\"last\"/>") +
                              "<sublocation><item name=\"closet\"/></sublocation></state></scenario>");
    testing::internal::CaptureStderr();
    cLocationForm* hall = OpenLocation("hall");
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(hall->node->sublocations.size(), 1U);
    cLocationForm* closet = hall->node->sublocations[0];
    cCommand* main = closet->logic->GetState("main");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Depth(main), 31);
    EXPECT_NE(FindScript(main, "last"), nullptr);
    EXPECT_TRUE(closet->node->sublocations.empty()) << "the closet inside the closet is not built";
    EXPECT_NE(log.find("sub-location 'closet' lies inside itself"), std::string::npos) << log;
}

} // namespace
