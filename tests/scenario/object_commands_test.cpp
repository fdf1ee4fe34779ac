// The click trigger, the held-item condition and the object commands' fall-back to the saved game.

#include "command_test_support.h"
#include "game/scenario/commands/inventory_dialog_commands.h"
#include "game/scenario/commands/object_commands.h"
#include "game/scenario/fade_list.h"
#include "panel/dialog_test_support.h"

#include <gtest/gtest.h>

using namespace commandtest;

namespace {

// Each test loads a fragment and runs it through one command's Start or as a whole with Walk or
// Step, then compares the trace, the command's outcome, the profile or the location's fade list.
// The t_done commands write their ids to the trace, so its order shows which branch ran. Names in
// the open location reach the live object, while a path into another location reaches the state
// saved in the profile.
class ObjectCommands : public CommandFixture
{};

// The item the click names, against the item on the cursor, the lens cursor and what was clicked.
TEST_F(ObjectCommands, ClickFiresForItsItemUnderAnyItemWithTheLensAndOnlyOnANamedObject)
{
    struct sCase
    {
        const char* clickName; // the click's own name attribute; null for none
        const char* cursor;
        bool lens;
        bool newClick;
        const char* clicked;
        const char* ran; // the scripted command that ran first
    };
    // A named click needs its item on the cursor or the lens: key against coin gives next, and the
    // same pair with the lens gives the clicked object. An unnamed click needs an empty cursor.
    const sCase cases[] = {
        {"key", "key", false, true, "door", "door"},  {"key", "", false, true, "door", "next"},
        {"key", "coin", false, true, "door", "next"}, {"key", "", true, true, "door", "door"},
        {"key", "coin", true, true, "box", "box"},    {"*key", "key", false, true, "door", "door"},
        {nullptr, "", false, true, "door", "door"},   {nullptr, "key", false, true, "door", "next"},
        {nullptr, "", false, true, "", "next"},      // empty space
        {nullptr, "", false, true, "chest", "next"}, // an object no child names
        {nullptr, "", false, false, "door", "next"}, // no new press this frame
    };
    for (const sCase& c : cases) {
        const std::string name = c.clickName != nullptr ? std::string(" name=\"") + c.clickName + "\"" : "";
        // The children carry object names as results, so the clicked name picks the one that runs.
        // The trailing next comes first in the trace just when the click did not fire.
        Load("<click" + name + R"(><t_done id="door" result="door"/><t_done id="box" result="box"/></click>)" +
             R"(<t_done id="next"/>)");
        panel->inventory.cursorName = c.cursor;
        logic->lens = c.lens;
        logic->newClick = c.newClick;
        logic->clickedName = c.clicked;
        // A row that fired leaves this set, and the check at the end of the next row needs it to
        // start out false.
        logic->clickTaken = false;
        Walk();
        const std::string label = std::string(c.clickName ? c.clickName : "-") + " cursor=" + c.cursor +
                                  " lens=" + (c.lens ? "1" : "0") + " clicked=" + c.clicked;
        ASSERT_FALSE(scenariotest::Trace().empty()) << label;
        EXPECT_EQ(scenariotest::Trace().front(), c.ran) << label;
        EXPECT_EQ(logic->clickTaken, std::string(c.ran) != "next") << label;
    }
}

// The click itself and the addinventory inside it each offer a candidate, both on the door with
// the key. The star removes the click's own, so two hints become one.
TEST_F(ObjectCommands, AStarredClickOffersNoUseHintButTheItemItGivesStillDoes)
{
    Build(R"(<object name="door" tooltip="true"/>)");
    Profile().inventory.push_back({"key", 1});
    const auto kinds = [&](const char* clickName) {
        Load(std::string("<click name=\"") + clickName +
             R"("><addinventory result="door"><item name="coin"/></addinventory></click>)");
        ResetHintQuery();
        std::vector<sHintCandidate> list;
        logic->GetState("")->CollectHints(list, false);
        std::vector<int> out;
        for (const sHintCandidate& candidate : list) {
            out.push_back(candidate.kind);
            EXPECT_EQ(candidate.object, "door");
            EXPECT_EQ(candidate.item, "key");
        }
        return out;
    };
    EXPECT_EQ(kinds("key"), (std::vector<int>{HINT_USE_ITEM, HINT_USE_ITEM}));
    EXPECT_EQ(kinds("*key"), (std::vector<int>{HINT_USE_ITEM}));
    // An item the player does not hold offers nothing.
    EXPECT_EQ(kinds("lamp"), (std::vector<int>{}));
}

TEST_F(ObjectCommands, ItemsCountedWithAHashAreHeldAtLeastThatOften)
{
    Load(R"(<addinventory><item name="x#3"/></addinventory>)");
    First<cAddInventoryCmd>().Start();
    ASSERT_EQ(Profile().inventory.size(), 1u);
    EXPECT_EQ(Profile().inventory[0], (sInventoryEntry{"x", 3}));

    // With three held, x#3 still passes and x#4 fails. A plain x passes too, one failed item fails
    // the whole list, and an empty list passes.
    const struct
    {
        const char* items;
        const char* outcome;
    } cases[] = {
        {R"(<item name="x#2"/>)", "true"},
        {R"(<item name="x#3"/>)", "true"},
        {R"(<item name="x#4"/>)", "false"},
        {R"(<item name="x"/>)", "true"},
        {R"(<item name="y"/>)", "false"},
        {R"(<item name="x#2"/><item name="y"/>)", "false"},
        {"", "true"},
    };
    for (const auto& c : cases) {
        Load(std::string("<isininventory>") + c.items + "</isininventory>");
        auto& condition = First<cIsInInventoryCmd>();
        condition.Start();
        EXPECT_EQ(condition.outcome, c.outcome) << c.items;
    }
}

TEST_F(ObjectCommands, APathOutsideTheWindowChangesTheStoredObjectOfThatLocation)
{
    Profile().locations["loc02"].objects["gate"] = sObjectState{};
    // loc09 is not in the profile, and naming it beside the gate must not stop the gate's change.
    Load(R"(<disable><item name="loc02.gate"/><item name="loc09.gate"/></disable>)");
    First<cDisable>().Start();
    bool enabled = true;
    ASSERT_TRUE(Profile().GetObjectEnabled("loc02.gate", enabled));
    EXPECT_FALSE(enabled);

    Load(R"(<hide><item name="loc02.gate"/></hide>)");
    First<cHide>().Start();
    Load(R"(<isvisible><item name="loc02.gate"/></isvisible>)");
    First<cIsVisible>().Start();
    EXPECT_EQ(First<cIsVisible>().outcome, "false");

    // A path found nowhere leaves the running result as it was.
    Load(R"(<isenabled><item name="nowhere"/></isenabled>)");
    First<cIsEnabled>().Start();
    EXPECT_EQ(First<cIsEnabled>().outcome, "true");
}

TEST_F(ObjectCommands, HideFadesOverItsArgumentOrHalfASecondAndShowTurnsAFadeOutBack)
{
    Build(R"(<object name="door" tooltip="true"/><object name="shelf" tooltip="true"><object name="cup"/></object>)");
    cGameObject* door = Object("door");
    // The fade item acts on the items after it: before the door it gives a fade of 2 s, or 0.5 s
    // without an argument; after the door it comes too late and the door is hidden at once.
    const struct
    {
        const char* items;
        bool fades;
        float duration;
    } cases[] = {
        {R"(<item name="fade" arg="2"/><item name="door"/>)", true, 2.0F},
        {R"(<item name="fade"/><item name="door"/>)", true, 0.5F},
        {R"(<item name="door"/><item name="fade"/>)", false, 0.0F},
    };
    for (const auto& c : cases) {
        // The previous row's fade and hidden door would otherwise count in this one.
        location->fades->Clear();
        door->SetVisible(true);
        location->RefreshTransforms(true, true);
        Load(std::string("<hide>") + c.items + "</hide>");
        First<cHide>().Start();
        ASSERT_EQ(location->fades->fades.size(), c.fades ? 1u : 0u) << c.items;
        if (c.fades) {
            EXPECT_FALSE(location->fades->fades[0].show);
            EXPECT_FLOAT_EQ(location->fades->fades[0].duration, c.duration);
        } else {
            EXPECT_FALSE(door->bag.visible);
        }
    }

    // Shown without a fade while it fades out, the door fades back in over the default time.
    location->fades->Clear();
    door->SetVisible(true);
    location->RefreshTransforms(true, true);
    // The show is nested in the hide, so one walk starts the two-second fade-out and then meets
    // the door while it is still fading.
    Load(R"(<hide><item name="fade" arg="2"/><item name="door"/><show><item name="door"/></show></hide>)");
    Walk();
    // There is still one fade: the show takes the place of the fade-out and does not inherit its 2
    // s.
    ASSERT_EQ(location->fades->fades.size(), 1u);
    EXPECT_TRUE(location->fades->fades[0].show);
    EXPECT_FLOAT_EQ(location->fades->fades[0].duration, 0.5F);

    // isvisible looks at the object's own flag: a cup on a hidden shelf is still "visible".
    Object("shelf")->SetVisible(false);
    Load(R"(<isvisible><item name="shelf.cup"/></isvisible>)");
    First<cIsVisible>().Start();
    EXPECT_EQ(First<cIsVisible>().outcome, "true");
}

TEST_F(ObjectCommands, ADialogWaitsForOneAlreadyRunningWithoutStartingItsOwnAndSpeakersCanBeMapped)
{
    const auto strings = dialog_test::Strings(dialog_test::kOnePhrase);
    delete dialogs;
    dialogs = new cDialogManager(nullptr);
    Load(R"(<changedialog><item name="cat"/><item name="owl"/>)"
         R"(<dialog><item name="hello"/><t_done id="after"/></dialog></changedialog>)");
    dialog_test::HoldDialog(*dialogs);
    ASSERT_TRUE(dialogs->IsActive());
    // Taken once the held dialog is running, so that one is not counted as started by the command.
    const std::size_t before = dialogs->started.size();
    Step();
    EXPECT_EQ(dialogs->speakerMap.at("cat"), "owl");
    EXPECT_EQ(dialogs->started.size(), before);
    EXPECT_FALSE(location->bag.enabled);
    EXPECT_TRUE(scenariotest::Trace().empty());
    // This ends the held dialog, and the waiting command takes that as its cue to run its
    // children.
    dialogs->Hide();
    dialogs->Show();
    Step();
    EXPECT_EQ(scenariotest::Trace(), (std::vector<std::string>{"after"}));
    EXPECT_TRUE(location->bag.enabled);

    // Without a resume point the next step runs the fragment from the top. No other dialog is
    // active now, so the command starts hello itself.
    resume = nullptr;
    Step();
    ASSERT_EQ(dialogs->started.size(), before + 1);
    EXPECT_EQ(dialogs->started.back(), (std::pair<std::string, std::string>{"loc01", "hello"}));
}

} // namespace
