/*
 * Builds small command trees from XML, walks them, and compares the ids left in the shared trace
 * and the command each walk returns with what is expected. A returned command is where the next
 * walk begins: a waiting command, or the state root once a walk has ended. The same trees are then
 * saved, restored from good and damaged bytes, and asked for hints. Later tests cover the registry
 * and factory that turn keywords into commands, and how a scenario is read into states. A tree
 * must be loaded and its state selected before it is walked.
 */
#include "engine/foundation/io/stream.h"
#include "game/scenario/command_factory.h"
#include "game/scenario/game_logic.h"
#include "scenario_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace scenariotest;

namespace {

class CommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterScriptCommands();
        // The trace is reached through a free function and is not part of the fixture, so ids from
        // an earlier test would otherwise count in this one.
        Trace().clear();
    }
    // Reads the state "main" and makes it current.
    void Load(const std::string& body)
    {
        LoadScenario(logic, "<scenario><state name=\"main\">" + body + "</state></scenario>");
        logic.SelectState("main");
        // An empty name asks for the current state, so this checks that SelectState took effect. A
        // failed ASSERT returns from Load alone; the calling test carries on.
        ASSERT_NE(logic.GetState(""), nullptr);
    }
    cCommand* Root() { return logic.GetState("main"); }
    cScriptCmd* Id(const std::string& id) { return FindScript(Root(), id); }

    cGameLogic logic{nullptr, nullptr, nullptr};
};

struct sWalkCase
{
    // Becomes the last part of the generated test's name, so it must be unique in the table and
    // made of letters, digits and underscores.
    const char* name;
    const char* body;
    std::vector<std::string> trace;
    const char* resume; // an id, or "" for the state root
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// sWalkCase. Failures then show the case name instead of raw bytes.
void PrintTo(const sWalkCase& c, std::ostream* os)
{
    *os << c.name;
}

class WalkTable : public CommandTest, public ::testing::WithParamInterface<sWalkCase>
{};

TEST_P(WalkTable, OneFrame)
{
    const sWalkCase& c = GetParam();
    Load(c.body);
    cCommand* next = RunCommandTree(Root());
    EXPECT_EQ(Trace(), c.trace);
    // An empty resume id means the walk ended and gave back the state root; otherwise the waiting
    // command itself must come back.
    EXPECT_EQ(next, std::string(c.resume).empty() ? Root() : static_cast<cCommand*>(Id(c.resume)));
}

// The rows separate "finished" from "not fired". A finished command without children ends the
// walk, so b stays unrun. With outcome "true" and a sole child wanting "false", the same command
// counts as not fired and b gets its turn. Below the state root the result is empty, so a sibling
// asking for "k" is passed over.
INSTANTIATE_TEST_SUITE_P(
    Siblings, WalkTable,
    ::testing::Values(
        sWalkCase{"trigger_not_fired_lets_next_sibling_run", R"(<t_skip id="a"/><t_done id="b"/>)", {"a", "b"}, ""},
        sWalkCase{"finished_without_children_ends_walk", R"(<t_done id="a"/><t_done id="b"/>)", {"a"}, ""},
        sWalkCase{"stop_ends_walk", R"(<t_stop id="a"/><t_done id="b"/>)", {"a"}, ""},
        sWalkCase{"children_run_only_for_matching_result",
                  R"(<t_done id="a" outcome="x"><t_done id="c" result="y"/><t_done id="d" result="x"/></t_done>)",
                  {"a", "d"},
                  ""},
        sWalkCase{"condition_matching_no_child_acts_as_not_fired",
                  R"(<t_done id="a" outcome="true"><t_done id="c" result="false"/></t_done><t_done id="b"/>)",
                  {"a", "b"},
                  ""},
        sWalkCase{"child_not_firing_goes_on_to_next_child",
                  R"(<t_done id="a"><t_skip id="c"/><t_done id="d"/></t_done><t_done id="b"/>)",
                  {"a", "c", "d"},
                  ""},
        sWalkCase{"sibling_with_other_result_is_not_run", R"(<t_done id="a" result="k"/><t_done id="b"/>)", {"b"}, ""},
        sWalkCase{
            "waiting_child_is_resume_point", R"(<t_skip id="a"/><t_wait id="b"/><t_done id="c"/>)", {"a", "b"}, "b"}),
    [](const ::testing::TestParamInfo<sWalkCase>& param) { return std::string(param.param.name); });

TEST_F(CommandTest, WaitingGrandchildIsResumedWithoutItsAncestorsUntilTheWalkFallsBack)
{
    Load(R"(<t_done id="a"><t_done id="b"><t_wait_once id="c"><t_done id="d"/></t_wait_once></t_done></t_done>)");
    cCommand* next = RunCommandTree(Root());
    EXPECT_EQ(next, static_cast<cCommand*>(Id("c")));
    EXPECT_TRUE(Id("c")->inProgress);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a", "b", "c"}));

    Trace().clear();
    // The walk starts at c itself: c finishes this time and goes on to its child d, while a and b
    // above it are left alone.
    next = RunCommandTree(next);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"c", "d"})) << "the ancestors are not run again";
    EXPECT_EQ(Id("c")->starts, 1) << "a command in progress is not started again";
    EXPECT_FALSE(Id("c")->inProgress);
    EXPECT_EQ(next, Root()) << "a finished walk falls back to the state root";

    Trace().clear();
    RunCommandTree(next);
    EXPECT_EQ(Trace(), (std::vector<std::string>{"a", "b", "c", "d"})) << "the next frame walks from the root";
    // Two starts, one in the first walk and one in this; the resumed walk between them did not
    // touch a.
    EXPECT_EQ(Id("a")->starts, 2);
}

TEST_F(CommandTest, ResetCommandTreeClearsEveryInProgressFlag)
{
    Load(R"(<t_done id="a"><t_wait id="b"/></t_done>)");
    RunCommandTree(Root());
    ASSERT_TRUE(Id("b")->inProgress);
    // The reset is called on the root while the flag sits two levels down, so it has to descend
    // through a.
    ResetCommandTree(Root());
    EXPECT_FALSE(Id("b")->inProgress);
}

// Five records when saved, counting the state root. The waiting command is the deepest and the
// last in preorder, so a restore has to get through the whole tree to reach it.
const char* kSavedTree = R"(<t_done id="a"><t_skip id="b"/><t_done id="c"><t_wait id="d"/></t_done></t_done>)";

TEST_F(CommandTest, SaveAndRestoreReproduceTheResumeCommand)
{
    Load(kSavedTree);
    // The walk enters a, passes b, which does not fire, goes through c and stops at d. The logic
    // is told of d before the tree is saved.
    logic.SetResumeCommand(RunCommandTree(Root()));
    ASSERT_EQ(logic.GetResumeCommand(), static_cast<cCommand*>(Id("d")));
    cMemoryStream saved;
    Root()->SaveState(saved);

    // Preorder: the state root first, each command as its keyword and its resume flag.
    std::vector<std::uint8_t> expected;
    for (auto [keyword, flag] : std::vector<std::pair<std::string, int>>{
             {"state_declaration", 0}, {"t_done", 0}, {"t_skip", 0}, {"t_done", 0}, {"t_wait", 1}}) {
        // A record is a 32-bit length, the keyword without a terminator, and one flag byte. The
        // root takes 4 + 17 + 1 = 22 bytes and each six-letter command 11, so 66 in all.
        qd7test::PutU32(expected, static_cast<std::uint32_t>(keyword.size()));
        expected.insert(expected.end(), keyword.begin(), keyword.end());
        expected.push_back(static_cast<std::uint8_t>(flag));
    }
    ASSERT_EQ(std::vector<std::uint8_t>(saved.GetData(), saved.GetData() + saved.GetSize()), expected);

    // A second logic with its own tree, so the resume command found below can come from nothing
    // but the saved bytes.
    cGameLogic restored{nullptr, nullptr, nullptr};
    LoadScenario(restored, std::string("<scenario><state name=\"main\">") + kSavedTree + "</state></scenario>");
    // Writing left the position at the end, so the stream is rewound before it is read.
    saved.Seek(0, cStream::kSeekBegin);
    ASSERT_TRUE(restored.GetState("main")->LoadState(saved));
    EXPECT_EQ(restored.GetResumeCommand(), static_cast<cCommand*>(FindScript(restored.GetState("main"), "d")));
    EXPECT_FALSE(restored.GetResumeCommand()->inProgress) << "the restored command starts again";
}

TEST_F(CommandTest, RestoreFailsWhenAKeywordChanged)
{
    Load(kSavedTree);
    cMemoryStream saved;
    Root()->SaveState(saved);

    cGameLogic changed{nullptr, nullptr, nullptr};
    // The shape is that of the saved tree and one keyword differs: the fourth record says t_done
    // where this tree has t_stop. Ids are not part of a record, so leaving them out here plays no
    // role.
    LoadScenario(
        changed,
        R"(<scenario><state name="main"><t_done><t_skip/><t_stop><t_wait/></t_stop></t_done></state></scenario>)");
    saved.Seek(0, cStream::kSeekBegin);
    EXPECT_FALSE(changed.GetState("main")->LoadState(saved));
}

// Damaged saved trees: each is refused without reading past the end or sizing anything by the length.
TEST_F(CommandTest, DamagedSavedTreesAreRefused)
{
    // The one child matters for the last case, where the root's record is whole and the child's is
    // absent.
    Load(R"(<t_done/>)");
    // The length is passed apart from the text so that a record can claim more than it holds. The
    // flag byte is left for the caller to add.
    auto keyword = [](std::vector<std::uint8_t>& out, const std::string& text, std::uint32_t length) {
        qd7test::PutU32(out, length);
        out.insert(out.end(), text.begin(), text.end());
    };
    std::vector<std::vector<std::uint8_t>> cases;
    cases.emplace_back();                                 // empty
    cases.emplace_back(std::vector<std::uint8_t>{17, 0}); // cut inside the length
    {
        std::vector<std::uint8_t> huge;
        keyword(huge, "state_declaration", 0xFFFFFFFFU);
        cases.push_back(huge);
    }
    {
        std::vector<std::uint8_t> tooLong; // the bytes are there, but no keyword is that long
        // One character over the limit, with a truthful length and a flag byte, so the stream does
        // not run out here.
        const std::string text(kMaxSavedKeyword + 1, 'a');
        keyword(tooLong, text, static_cast<std::uint32_t>(text.size()));
        tooLong.push_back(0);
        cases.push_back(tooLong);
    }
    {
        std::vector<std::uint8_t> noFlag;
        keyword(noFlag, "state_declaration", 17);
        cases.push_back(noFlag);
    }
    {
        std::vector<std::uint8_t> noChild;
        keyword(noChild, "state_declaration", 17);
        // This flag completes the root's record; the data then ends where the record of t_done is
        // due.
        noChild.push_back(0);
        cases.push_back(noChild);
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cMemoryStream stream(cases[i]);
        EXPECT_FALSE(Root()->LoadState(stream)) << "case " << i;
    }
}

TEST_F(CommandTest, HintWalkVisitsEveryBranchWhateverItsResult)
{
    // In a normal walk b and c would need the results "x" and "y" from a, and d would come after a
    // finished a. The hint walk is to report all four regardless.
    Load(R"(<t_done id="a" hint="3"><t_done id="b" result="x" hint="1"/><t_skip id="c" result="y" hint="11"/></t_done>)"
         R"(<t_done id="d" hint="8"/>)");
    // The query is shared state. It is reset before use, then filled, because the walk copies its
    // fields into each candidate.
    ResetHintQuery();
    HintQuery().item = "key";
    HintQuery().x = 2.0F;
    std::vector<sHintCandidate> list;
    Root()->CollectHints(list, false);
    ASSERT_EQ(list.size(), 4U);
    // Preorder again: the kind is the hint attribute and the object is the command's id.
    const std::vector<std::pair<int, std::string>> expected = {{3, "a"}, {1, "b"}, {11, "c"}, {8, "d"}};
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].kind, expected[i].first);
        EXPECT_EQ(list[i].object, expected[i].second);
        EXPECT_EQ(list[i].item, "key") << "copied from the query";
        EXPECT_FLOAT_EQ(list[i].x, 2.0F);
        EXPECT_EQ(list[i].flag, nullptr);
    }
    EXPECT_FALSE(Root()->hintWalk) << "the walk flag is cleared afterwards";
    EXPECT_TRUE(Trace().empty()) << "a hint walk runs nothing";
    ResetHintQuery();
    EXPECT_EQ(HintQuery().item, "");
    EXPECT_FLOAT_EQ(HintQuery().x, 0.0F);
}

// The creators return the addresses of two different ints, so the pointer that comes back tells
// which one was kept.
TEST(CreatorRegistry, DuplicateKeepsTheFirstCreatorAndUnknownGivesNull)
{
    cCreatorRegistry<int, int, int> registry;
    int first = 1;
    int second = 2;
    registry.Register("hide", [&first](int, int) { return &first; });
    registry.Register("hide", [&second](int, int) { return &second; });
    EXPECT_EQ(registry.Create("hide", 0, 0), &first);
    EXPECT_EQ(registry.Count(), 1U);
    EXPECT_EQ(registry.Create("show", 0, 0), nullptr);
}

TEST(CommandFactory, EveryKeywordOfTheLanguageMakesACommandWithThatKeyword)
{
    const std::vector<std::string> keywords = {"changedialog",  "dialog",        "addinventory",  "dropinventory",
                                               "isininventory", "click",         "disable",       "enable",
                                               "hide",          "isenabled",     "isvisible",     "show",
                                               "ispy",          "command",       "special",       "compare_variable",
                                               "set_variables", "sound",         "sound_effects", "music",
                                               "animation",     "animation_rnd", "delay",         "event",
                                               "location",      "game",          "sublocation",   "state",
                                               "debug",         "journey"};
    for (const std::string& keyword : keywords) {
        cCommand* command = cCommandFactory::Instance().Create(keyword, nullptr);
        ASSERT_NE(command, nullptr) << keyword;
        // Saved trees identify a command by its keyword, so a command reporting another one would
        // break restoring.
        EXPECT_EQ(command->GetKeyword(), keyword);
        // Made with a null parent, the command belongs to no tree and the test has to delete it.
        delete command;
    }
    // The state root is saved under this keyword, yet the factory makes no command for it.
    EXPECT_EQ(cCommandFactory::Instance().Create("state_declaration", nullptr), nullptr);
}

TEST_F(CommandTest, ReadingSkipsUnknownTagsAndGivesItemsToTheCommand)
{
    Load(
        R"(<bogus><t_done id="lost"/></bogus><item name="ignored"/><t_done id="a" result="r"><item name="x"/></t_done>)");
    // Three elements stand below the state but one child results: the unknown tag goes together
    // with the command inside it, and an item is not a command.
    ASSERT_EQ(Root()->children.size(), 1U) << "an unknown tag is skipped with its sub-elements";
    EXPECT_EQ(Root()->children[0], static_cast<cCommand*>(Id("a")));
    EXPECT_EQ(Id("a")->result, "r");
    EXPECT_EQ(Id("lost"), nullptr);
}

TEST_F(CommandTest, ALaterStateOfTheSameNameReplacesTheEarlier)
{
    // The two states use the tags a and b, so it is the name attribute that identifies a state,
    // not its tag.
    LoadScenario(logic, R"(<scenario><a name="s"><t_done id="one"/></a><b name="s"><t_done id="two"/></b></scenario>)");
    EXPECT_NE(FindScript(logic.GetState("s"), "two"), nullptr);
    EXPECT_EQ(FindScript(logic.GetState("s"), "one"), nullptr);
    EXPECT_EQ(logic.GetState("missing"), nullptr);
}

} // namespace
