// The command command's actions on the game interface, its hints, and values the item does not carry.

#include "command_read_support.h"
#include "engine/foundation/xml/xml_document.h"
#include "game/panel/help_manager.h"
#include "game/scenario/commands/command_cmd.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_node.h"
#include "location_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using scenariotest::Walk;

// Runs command items against an open location window and checks what each changes in the profile,
// in the window's logic or in the hint list. The fixture opens the study, reads a command from
// element text with that window as its owner, and then walks it once or collects its hints. The
// profile and the window outlive each command, so what one walk changes is still there for the
// next, and tests set their starting values before a step.
const char* const kStudy = R"(
<resource name="study" type="scene_resource">
  <object name="desk" tooltip="true"/>
  <object name="drawer" tooltip="true"/>
</resource>
<resource name="drawer_view" type="scene_resource"><object name="note" tooltip="true"/></resource>
)";

class CommandCmdTest : public location_test::LocationTest
{
protected:
    // Scenes and scenarios are added before the window that uses them is opened. The drawer view
    // has its own scenario because the event test opens it as a sub-location.
    CommandCmdTest()
    {
        AddScenes(kStudy);
        AddScenario("study", "<scenario><state name=\"startup\"/></scenario>");
        AddScenario("drawer_view", "<scenario><state name=\"startup\"/></scenario>");
        study = OpenLocation("study");
        Profile().location = "study";
    }
    // A null owner stands for the study. The text goes inside one command element, so it may hold
    // nested commands as well as items.
    std::unique_ptr<cCommandCmd> Command(const std::string& items, cLocationForm* owner = nullptr)
    {
        return scenariotest::ReadCommand<cCommandCmd>("<command>" + items + "</command>",
                                                      owner != nullptr ? owner : study);
    }
    // The query is shared, so it is reset before each collection and then given "key" as its item,
    // which is where the "key" in the expected candidates comes from.
    static std::vector<sHintCandidate> Hints(cCommand& command)
    {
        ResetHintQuery();
        HintQuery().item = "key";
        std::vector<sHintCandidate> list;
        command.CollectHints(list, false);
        return list;
    }

    cLocationForm* study = nullptr;
};

TEST_F(CommandCmdTest, HintKindsByTheFirstValueAndTheObjectFromTheSecond)
{
    struct sCase
    {
        const char* values;
        int kind;
        const char* object;
        const char* item;
    };
    // The first value picks the kind: "low" with "drawer" gives HINT_LOW on the drawer with the
    // query's item, while "fake" leaves object and item empty. An unrecognised or absent value
    // falls back to HINT_POINT.
    const sCase cases[] = {
        {"a=\"use\" b=\"desk\"", HINT_USE_ITEM, "desk", "key"},
        {"a=\"fake\"", HINT_FAKE, "", ""},
        {"a=\"low\" b=\"drawer\"", HINT_LOW, "drawer", "key"},
        {"a=\"location\"", HINT_EXIT, "", ""},
        {"a=\"kp\"", HINT_SUB_OTHER, "", ""},
        {"a=\"ispy\"", HINT_SEARCH, "", ""},
        {"a=\"other\"", HINT_POINT, "", ""},
        {"", HINT_POINT, "", ""},
    };
    for (const sCase& c : cases) {
        auto command = Command(std::string("<item name=\"hint\" ") + c.values + "/>");
        const std::vector<sHintCandidate> hints = Hints(*command);
        ASSERT_EQ(hints.size(), 1U) << c.values;
        EXPECT_EQ(hints[0].kind, c.kind) << c.values;
        EXPECT_EQ(hints[0].object, c.object) << c.values;
        EXPECT_EQ(hints[0].item, c.item) << c.values;
        EXPECT_EQ(hints[0].flag, nullptr);
        EXPECT_EQ(Walk(*command), RUN_DONE); // a hint item does nothing when run
    }
}

TEST_F(CommandCmdTest, StopHintOffersItsHintOnceAndHidesTheChildren)
{
    // With stop_hint beside it, the hint carries a pointer to a flag that outlasts the collection.
    // Writing 0 through it silences the next one, and the nested fake hint appears in neither.
    auto once = Command("<item name=\"hint\" a=\"use\" b=\"desk\"/><item name=\"stop_hint\"/>"
                        "<command><item name=\"hint\" a=\"fake\"/></command>");
    std::vector<sHintCandidate> hints = Hints(*once);
    ASSERT_EQ(hints.size(), 1U);
    EXPECT_EQ(hints[0].kind, HINT_USE_ITEM);
    ASSERT_NE(hints[0].flag, nullptr);
    *hints[0].flag = 0; // the hint finder showed it
    EXPECT_TRUE(Hints(*once).empty());

    auto hiding = Command("<item name=\"stop_hint\"/><command><item name=\"hint\" a=\"fake\"/></command>");
    EXPECT_TRUE(Hints(*hiding).empty());
    // The same nested hint is found once stop_hint is replaced by another action, so it is
    // stop_hint that hides the children above.
    auto open = Command("<item name=\"show_panel\"/><command><item name=\"hint\" a=\"fake\"/></command>");
    EXPECT_EQ(Hints(*open).size(), 1U);
}

TEST_F(CommandCmdTest, SavedGameActions)
{
    Profile().hintCharge = 0.25F;
    EXPECT_EQ(Walk(*Command("<item name=\"fill_hint\"/>")), RUN_DONE);
    EXPECT_FLOAT_EQ(Profile().hintCharge, 1.0F);

    Profile().inventory = {{"rope", 1}, {"hook", 2}, {"apple", 1}};
    // The number after "#" is the count of the result. Both parts leave whole, even the hook held
    // twice, and the result goes to the end: rope 1, hook 2, apple 1 becomes apple 1, grapnel 2.
    Walk(*Command("<item name=\"combine\" a=\"grapnel#2\" b=\"rope\" c=\"hook\"/>"));
    EXPECT_EQ(Profile().inventory, (std::vector<sInventoryEntry>{{"apple", 1}, {"grapnel", 2}}));

    Walk(*Command("<item name=\"exit_to_root\" a=\"true\"/>"));
    EXPECT_TRUE(study->closeChain);
    // Without a value the flag is cleared rather than left as the walk before set it.
    Walk(*Command("<item name=\"exit_to_root\"/>"));
    EXPECT_FALSE(study->closeChain);

    Walk(*Command("<item name=\"fly_start\" a=\"desk\"/>"));
    EXPECT_EQ(study->logic->clickedObject, study->hierarchy->FindChild("desk"));
    // No name means no clicked object, so the desk from the previous walk is dropped.
    Walk(*Command("<item name=\"fly_start\"/>"));
    EXPECT_EQ(study->logic->clickedObject, nullptr);
}

TEST_F(CommandCmdTest, HelpSeenBeforeFinishesInTheSameFrame)
{
    // The second value of the item is the key looked up here; marking it as shown lets a single
    // walk finish.
    Profile().helpShown["zoom"] = true;
    auto help = Command("<item name=\"help\" a=\"arrow\" b=\"zoom\" c=\"loc:desk\"/>");
    EXPECT_EQ(Walk(*help), RUN_DONE);
    EXPECT_EQ(help->ResolveObject("loc:desk"), study->hierarchy->FindChild("desk"));
    EXPECT_EQ(help->ResolveObject("drawer"), study->hierarchy->FindChild("drawer"));
    // A prefix that is not known, or a panel path that leads nowhere, resolves to null rather than
    // to the desk in the window.
    EXPECT_EQ(help->ResolveObject("elsewhere:desk"), nullptr);
    EXPECT_EQ(help->ResolveObject("gpanel:nothing\\here"), nullptr);
}

TEST_F(CommandCmdTest, EventsGoToTheLogicOrToTheWindowHoldingTheObject)
{
    cLocationForm* view = study->node->GetOrCreateSublocation("drawer_view");
    std::string name = "opened";
    std::uint8_t here = 0;
    std::uint8_t there = 0;
    // Both logics listen for the same name, each with its own flag, so the flags tell which window
    // received the event.
    study->logic->AddEventCommand(nullptr, &name, &here);
    view->logic->AddEventCommand(nullptr, &name, &there);

    Walk(*Command("<item name=\"event\" a=\"opened\"/>"));
    EXPECT_EQ(here, 1);
    EXPECT_EQ(there, 0);
    here = 0;
    // The part before the dot names the window, so the event goes to the sub-location's logic and
    // not to the study that owns the command.
    Walk(*Command("<item name=\"event\" a=\"opened\" b=\"drawer_view.note\"/>"));
    EXPECT_EQ(here, 0);
    EXPECT_EQ(there, 1);
    there = 0;
    // An object found nowhere drops the event; it does not fall back to the owner's logic.
    Walk(*Command("<item name=\"event\" a=\"opened\" b=\"nowhere\"/>"));
    EXPECT_EQ(here + there, 0);
    // The records point at the local name and flags, so they are removed before those go out of
    // scope, using the null command they were added with.
    study->logic->RemoveEventCommand(nullptr);
    view->logic->RemoveEventCommand(nullptr);
}

TEST_F(CommandCmdTest, EveryActionWithoutValuesReadsEmptyTexts)
{
    // The last name matches no action, so it covers the unrecognised case too. Most of the loop
    // has no expectation: getting through start, update and hint collection is the check.
    for (const char* action : {"show_panel", "event", "fly_start", "hide_panel", "fill_hint", "comics", "movie",
                               "add_to_cursor", "remove_cursor", "clear_inventory_cursor", "combine", "help",
                               "exit_to_root", "restart_game", "hint", "stop_hint", "unknown"}) {
        auto command = Command(std::string("<item name=\"") + action + "\"/>");
        command->Start();
        // Some actions may keep waiting, so the updates stop after three frames.
        for (int frame = 0; frame < 3 && command->Update() == RUN_WAIT; ++frame) {
        }
        Hints(*command);
    }
    // Removing without a name must leave the cursor's items as they were, neither clearing the
    // list nor taking one out.
    const std::vector<std::string> cursor = Profile().cursorItems;
    Walk(*Command("<item name=\"remove_cursor\"/>"));
    EXPECT_EQ(Profile().cursorItems, cursor);
}

TEST_F(CommandCmdTest, BackToTheMainMenuStartsANewGameAndEndsTheWalk)
{
    // Cleared first, so that the true checked below can only come from the walk. RUN_STOP, unlike
    // RUN_DONE elsewhere, ends the walk.
    Profile().newGame = false;
    EXPECT_EQ(Walk(*Command("<item name=\"back_mmenu\"/>")), RUN_STOP);
    EXPECT_TRUE(Profile().newGame);
}

} // namespace
