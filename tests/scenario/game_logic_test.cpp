/*
 * Runs scenario logic against a fake host and a plain window object, so that hovering, clicks,
 * cursor choice, cheat keys, saving and idle animations can be checked without a real location.
 * Objects are added first; MakeLogic then collects them, loads a scenario text and starts it.
 * Mouse and key events are injected and read by Frame, after which HandleInput and Update carry
 * them into the logic. Results are read back from the logic's fields, from what the host recorded
 * or from the host's profile. The input manager is shared by the whole process, so the fixture
 * resets input before and after each test.
 */
#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/io/stream.h"
#include "engine/foundation/math/random.h"
#include "engine/platform/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_controller.h"
#include "game/profile/game_profile.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/logic_host.h"
#include "scenario_test_support.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace scenariotest;
namespace in = platform::input;

namespace {

// Stands in for the location window and the panels: answers from fields and records what it is asked to do.
class cFakeHost : public cLogicHost
{
public:
    // The fixed answers describe a current location that works, takes input and is not blocked, so
    // a test sets only the few fields it is about.
    bool IsCurrentLocation() override { return true; }
    bool IsSubLocationOpen() override { return subOpen; }
    std::vector<cGameLogic*> SubLocationLogics() override { return {}; }
    // One object at most counts as fading; while the field is null no existing object matches.
    bool IsFading(cGameObject* object) override { return object == fading; }
    void ClearFades() override {}
    // Widens the name character by character, which is enough for the ASCII names used here. An
    // object's tooltip is therefore its own name and can be compared directly.
    std::u16string ItemDescription(cGameObject* object) override
    {
        return std::u16string(object->name.begin(), object->name.end());
    }
    bool GotInputThisFrame() override { return true; }
    bool IsWorking() override { return true; }
    bool IsLocationChangePending() override { return false; }
    bool IsInputAllowed() override { return true; }
    bool IsLogicBlocked() override { return false; }
    void RestoreChildStates() override {}
    void CollectHintCandidates(std::vector<sHintCandidate>& list, const std::string& /*hovered*/) override
    {
        // Replaces the caller's list and pays no heed to the hovered name, so the candidates
        // change only when a test changes the field.
        list = candidates;
    }
    void ResetProgress() override { ++resets; }
    bool IsDialogActive() override { return dialogActive; }
    // Recording a start does not set dialogActive; a test that needs a running dialog sets that
    // field itself.
    void StartDialog(const std::string& group, const std::string& name) override { started.emplace_back(group, name); }
    std::string CursorItem() override { return cursorItem; }
    bool PanelShowsTooltip() override { return false; }
    bool IsMouseOverPanel() override { return false; }
    bool IsMouseOverPanelArea() override { return false; }
    bool OfferClickToIspyPanel(cGameObject* /*object*/) override { return false; }
    void SetTooltipText(const std::u16string& text) override { tooltip = text; }
    void ClearTooltipText() override { tooltip.clear(); }
    bool IsInGameOptionsVisible() override { return false; }
    bool WasHelpClosedThisFrame() override { return false; }
    void HideGamePanel() override {}
    void GlowGamePanel() override { ++glows; }
    void ClearInventoryPanel() override
    {
        ++inventoryClears;
        // Emptying the cursor item as well lets a test see that the clearing went through the host
        // and not only through the saved list.
        cursorItem.clear();
    }
    bool IsCheatMode() override { return cheat; }
    // The profile is a member of the fake, so saved data lasts for one test and the pointer is
    // valid as long as the host lives.
    cGameProfile* GameProfile() override { return &profile; }

    bool subOpen = false;
    bool cheat = false;
    bool dialogActive = false;
    cGameObject* fading = nullptr;
    std::string cursorItem;
    std::vector<sHintCandidate> candidates;
    std::vector<std::pair<std::string, std::string>> started;
    std::u16string tooltip;
    int resets = 0;
    int glows = 0;
    int inventoryClears = 0;
    cGameProfile profile;
};

// The ray is ignored and the hit is whatever the test set, so the mouse position plays no part and
// the choice between objects rests on their depth.
class cHitController : public cObjectController
{
public:
    using cObjectController::cObjectController;
    bool HitTest(const sRay& /*ray*/) override { return hit; }
    void Play(const std::string& animation) override { played.push_back(animation); }
    bool hit = true;
    std::vector<std::string> played;
};

// ChooseHintCursor gives two results, the returned name and the lens flag written through its
// second argument. The mixed rows show which kind prevails: 4 alone gives the lens, but 3 with 4
// gives "light" and no lens, while 1 with 7 gives the lens again.
TEST(HintCursor, ChosenByTheKindsOfTheCandidates)
{
    struct sCase
    {
        std::vector<int> kinds;
        const char* cursor;
        bool lens;
    };
    const std::vector<sCase> cases = {
        {{1, 3}, "hand", false}, {{3, 4}, "light", false}, {{4}, "lens", true},    {{12}, "cursor", false},
        {{11}, "exit", false},   {{}, "cursor", false},    {{2}, "light", false},  {{13}, "light", false},
        {{8}, "light", false},   {{9}, "light", false},    {{1, 7}, "lens", true}, {{10}, "cursor", false},
    };
    for (const sCase& c : cases) {
        std::vector<sHintCandidate> candidates;
        for (int kind : c.kinds) {
            sHintCandidate candidate;
            candidate.kind = kind;
            candidates.push_back(candidate);
        }
        // Starts as the opposite of the expected flag, so a call that leaves the argument
        // unwritten fails the check in every row.
        bool lens = !c.lens;
        EXPECT_EQ(ChooseHintCursor(candidates, lens), c.cursor) << ::testing::PrintToString(c.kinds);
        EXPECT_EQ(lens, c.lens) << ::testing::PrintToString(c.kinds);
    }
}

class GameLogicTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before any MakeLogic call, whose scenario texts name commands such as t_wait.
        RegisterScriptCommands();
        cWin32Application::Instance();
        in::Reset();
        // A function static is initialised once, so Init runs for the first test of the process
        // and later tests reuse the result.
        static const bool opened = cInputManager::Instance().Init(false);
        (void)opened;
        cInputManager::Instance().OnActivate(true);
        // Two reads are made because the input state has a current and a previous half; after
        // both, neither still holds a button from an earlier test.
        Frame();
        Frame();
    }
    void TearDown() override
    {
        in::Reset();
        Frame();
        Frame();
    }
    // Reads the input devices once, as the frame does before the scene's input pass.
    static void Frame() { cInputManager::Instance().Update(0.0F); }
    static void PressMouse()
    {
        in::InjectMouseButton(MOUSE_LEFT, true);
        // The injected event has to be taken in before Frame reads the devices, otherwise that
        // read could still see the old button state.
        ASSERT_TRUE(qd7test::WaitUntil([] { return !in::HasUnreadMouseInput(); }));
        Frame();
    }
    static void ReleaseMouse()
    {
        in::InjectMouseButton(MOUSE_LEFT, false);
        ASSERT_TRUE(qd7test::WaitUntil([] { return !in::HasUnreadMouseInput(); }));
        Frame();
        // The second read moves the release into the previous state too, so the next press counts
        // as a new click.
        Frame();
    }

    // A clickable, shown child of the window at the depth z, hit by the mouse.
    cGameObject* AddObject(const std::string& name, float z, bool shown = true)
    {
        // The window is the parent and the object goes away with it, so tests keep plain pointers
        // and delete nothing.
        auto* object = new cGameObject(name, &window);
        if (shown) {
            // Objects without this property are hidden and disabled once the logic starts, which
            // is what shown = false is for.
            object->bag.SetProperty("tooltip", "true");
        }
        object->SetController(new cHitController(object));
        cMatrix at;
        at.MakeTranslation(0.0F, 0.0F, z);
        object->transform.SetLocalMatrix(at);
        // Runs after the local matrix is set, so that the depth z has reached the transforms that
        // hovering compares.
        object->RefreshTransforms(true, true);
        return object;
    }
    void MakeLogic(const std::string& scenario)
    {
        logic = std::make_unique<cGameLogic>(nullptr, &host, &window);
        // The children are gathered at this moment, so a test adds its objects before it calls
        // MakeLogic.
        logic->CollectObjects(&window);
        LoadScenario(*logic, scenario);
        logic->Start();
    }

    // The logic holds pointers to the host and the window. Members are destroyed in reverse order,
    // so keeping the logic declared last means it goes while both still exist.
    cFakeHost host;
    cGameObject window{"loc01", nullptr};
    std::unique_ptr<cGameLogic> logic;
};

// The startup state stops at a waiting command, which keeps the logic in one place while a test
// feeds it input.
const char* kWaiting = R"(<scenario><state name="startup"><t_wait id="w"/></state></scenario>)";

TEST_F(GameLogicTest, ObjectsAreSortedAndOnlyTooltipObjectsStartShown)
{
    cGameObject* shown = AddObject("shown", 0.0F);
    cGameObject* hidden = AddObject("hidden", 0.0F, false);
    auto* ispy = new cGameObject("found", &window);
    ispy->bag.SetProperty("ispy", "true");
    auto* ignored = new cGameObject("decor", &window);
    ignored->bag.SetProperty("ignore", "true");
    MakeLogic(kWaiting);

    // The sparkle that follows the mouse is a child of the window too, made with the logic.
    ASSERT_NE(logic->GetSparkle(), nullptr);
    // The list keeps the order in which the children were added, the sparkle last, and leaves out
    // the objects marked "ispy" and "ignore".
    EXPECT_EQ(logic->ClickableObjects(), (std::vector<cGameObject*>{shown, hidden, logic->GetSparkle()}));
    // Five matches the four children added above plus the sparkle.
    EXPECT_EQ(logic->AllObjects().size(), 5U);
    EXPECT_TRUE(shown->bag.visible && shown->bag.enabled);
    EXPECT_FALSE(hidden->bag.visible || hidden->bag.enabled);
    EXPECT_TRUE(ispy->bag.visible && ispy->bag.enabled) << "hidden-object objects keep their state";
    EXPECT_TRUE(ignored->bag.visible && ignored->bag.enabled);
    EXPECT_EQ(logic->GetResumeCommand(), static_cast<cCommand*>(FindScript(logic->GetState(""), "w")))
        << "a waiting startup leaves the waiting command as root and resume point";
}

TEST_F(GameLogicTest, NearestHitWinsAndATieGoesToTheEarlierObject)
{
    // The first two objects share the depth 5, so only the order of adding can decide between
    // them; the third lies behind at 7.
    AddObject("first", 5.0F);
    cGameObject* second = AddObject("second", 5.0F);
    cGameObject* third = AddObject("third", 7.0F);
    MakeLogic(kWaiting);

    // No button is pressed: hovering alone sets the name and the tooltip.
    logic->HandleInput();
    EXPECT_EQ(logic->hoveredName, "first");
    EXPECT_EQ(host.tooltip, u"first");

    // Moves the second and the third object to depth 1, in front of the first at 5. They now tie
    // with each other and the second wins, being the earlier one.
    cMatrix nearer;
    nearer.MakeTranslation(0.0F, 0.0F, 1.0F);
    second->transform.SetLocalMatrix(nearer);
    second->RefreshTransforms(true, true);
    third->transform.SetLocalMatrix(nearer);
    third->RefreshTransforms(true, true);
    logic->HandleInput();
    EXPECT_EQ(logic->hoveredName, "second");

    // With the second out of the running, the third at depth 1 still beats the first at depth 5.
    host.fading = second;
    logic->HandleInput();
    EXPECT_EQ(logic->hoveredName, "third") << "an object that fades is skipped";
}

TEST_F(GameLogicTest, WrongItemDialogOnlyForAClickOnAnObjectWithAnItemAndNoDialog)
{
    struct sCase
    {
        const char* name;
        const char* item;
        bool dialogActive;
        bool hitsObject;
        bool reacts;
    };
    // The first row meets all three conditions; each other row breaks exactly one of them, so a
    // failure points at the condition that was lost.
    const std::vector<sCase> cases = {
        {"item_on_object", "key", false, true, true},
        {"no_item", "", false, true, false},
        {"dialog_running", "key", true, true, false},
        {"empty_space", "key", false, false, false},
    };
    cGameObject* door = AddObject("door", 0.0F);
    MakeLogic(kWaiting);
    // One logic serves all rows, so each round sets the host's fields anew and ends with the
    // button up.
    for (const sCase& c : cases) {
        host.started.clear();
        host.cursorItem = c.item;
        host.dialogActive = c.dialogActive;
        static_cast<cHitController*>(door->controller)->hit = c.hitsObject;
        PressMouse();
        logic->HandleInput();
        EXPECT_TRUE(logic->newClick) << c.name;
        EXPECT_EQ(logic->clickedName, c.hitsObject ? "door" : "") << c.name;
        logic->Update(0.016F);
        // Update uses up the clicked name whether or not a dialog was started.
        EXPECT_EQ(logic->clickedName, "") << c.name;
        if (c.reacts) {
            ASSERT_EQ(host.started.size(), 1U) << c.name;
            const auto& [group, dialog] = host.started[0];
            EXPECT_EQ(group, "special");
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. For "wrong12", substr(5) gives "12" and the number 12 lies within 1 to 15.
            ASSERT_EQ(dialog.rfind("wrong", 0), 0U) << dialog;
            const int number = std::stoi(dialog.substr(5));
            EXPECT_TRUE(number >= 1 && number <= 15) << dialog;
        } else {
            EXPECT_TRUE(host.started.empty()) << c.name;
        }
        ReleaseMouse();
        // Put back by hand, so that the check in the next round proves a fresh click and not an
        // old one.
        logic->newClick = false;
    }
}

sHintCandidate Candidate(int kind)
{
    sHintCandidate candidate;
    candidate.kind = kind;
    return candidate;
}

TEST_F(GameLogicTest, CursorWaitsHalfASecondAfterShowingAndFollowsTheCursorItem)
{
    cGameObject* door = AddObject("door", 0.0F);
    MakeLogic(kWaiting);
    host.candidates = {Candidate(HINT_TAKE)};
    // Showing starts the delay. The first update reaches 0.4 s, too early for a choice; the second
    // brings the sum to 0.6 s, past the half second.
    logic->OnShow();
    logic->HandleInput();
    logic->Update(0.4F);
    EXPECT_EQ(logic->cursorName, "") << "no choice while the delay runs";
    logic->HandleInput();
    logic->Update(0.2F);
    EXPECT_EQ(logic->cursorName, "hand");

    // Nothing hovered: the chosen name stays until the item on the cursor changes.
    static_cast<cHitController*>(door->controller)->hit = false;
    // The candidates now ask for "exit", yet a changed list alone does not bring a new choice
    // while nothing is hovered.
    host.candidates = {Candidate(HINT_EXIT)};
    logic->HandleInput();
    logic->Update(0.016F);
    EXPECT_EQ(logic->cursorName, "hand");
    host.cursorItem = "key";
    logic->HandleInput();
    logic->Update(0.016F);
    EXPECT_EQ(logic->cursorName, "exit");
    // The remembered item has caught up with the cursor, ready for the comparison in the next
    // frame.
    EXPECT_EQ(logic->previousCursorItem, "key");
}

TEST_F(GameLogicTest, CheatKeysFillTheHintChargeAndClearTheInventory)
{
    MakeLogic(kWaiting);
    host.profile.hintCharge = 0.25F;
    host.profile.inventory.push_back(sInventoryEntry{"key", 1});
    host.cursorItem = "key";

    // Scan codes of the function keys F1 to F10 follow one another, so F1 + 3 is F4 and F1 + 4 is
    // F5.
    in::InjectKey(in::SC_F1 + 3, true);
    Frame();
    logic->Update(0.016F);
    EXPECT_FLOAT_EQ(host.profile.hintCharge, 0.25F) << "only in cheat mode";

    // The release is read in a frame of its own, so the press after cheat mode is turned on
    // arrives as a new one.
    in::InjectKey(in::SC_F1 + 3, false);
    Frame();
    host.cheat = true;
    in::InjectKey(in::SC_F1 + 3, true);
    Frame();
    logic->Update(0.016F);
    EXPECT_FLOAT_EQ(host.profile.hintCharge, 1.0F);
    EXPECT_EQ(host.glows, 1) << "the panel glows";

    in::InjectKey(in::SC_F1 + 3, false);
    in::InjectKey(in::SC_F1 + 4, true);
    Frame();
    logic->Update(0.016F);
    EXPECT_TRUE(host.profile.inventory.empty());
    EXPECT_EQ(host.inventoryClears, 1);
    EXPECT_EQ(host.cursorItem, "") << "the strip is cleared with the saved list";
    in::InjectKey(in::SC_F1 + 4, false);
}

// The waiting command sits inside another command of "main", so the resume point lies below the
// root and a restore has to find its way down the tree.
const char* kTwoStates = R"(<scenario><state name="startup"><t_done/></state>
    <state name="main"><t_done><t_wait id="w"/></t_done></state></scenario>)";

TEST_F(GameLogicTest, ProgressIsSavedAndRestoredThroughTheProfile)
{
    MakeLogic(kTwoStates);
    logic->SelectState("main");
    // Runs the tree of "main" until it waits; the command it returns is the resume point that gets
    // saved.
    logic->SetResumeCommand(RunCommandTree(logic->GetState("")));
    logic->SaveStates(host.profile);
    ASSERT_EQ(host.profile.locations["loc01"].logicState, "main");

    // A second logic built from the same text plays the part of a later session. It owns a
    // separate command tree, so the expected resume point is looked up in that tree and not in the
    // first one.
    cGameLogic restored(nullptr, &host, &window);
    LoadScenario(restored, kTwoStates);
    EXPECT_TRUE(restored.RestoreStates(host.profile));
    EXPECT_EQ(restored.GetStateName(), "main");
    EXPECT_EQ(restored.GetResumeCommand(), static_cast<cCommand*>(FindScript(restored.GetState(""), "w")));
}

// A saved tree that no longer fits the scenario, or a damaged one, costs only that location's record.
TEST_F(GameLogicTest, AMismatchedSavedTreeRestartsOnlyThatLocation)
{
    MakeLogic(kTwoStates);
    logic->SelectState("main");
    logic->SaveStates(host.profile);
    // A record for another location and an inventory entry are the bystanders that must survive
    // each failed restore.
    host.profile.locations["loc02"].logicState = "elsewhere";
    host.profile.inventory.push_back(sInventoryEntry{"key", 1});

    // The first text swaps the nested command for another type; the second swaps the outer command
    // and drops its child. Both keep the state name "main", so the mismatch is found in the tree
    // and not in the name.
    for (const char* changed : {R"(<scenario><state name="main"><t_done><t_stop/></t_done></state></scenario>)",
                                R"(<scenario><state name="main"><t_skip/></state></scenario>)"}) {
        cGameLogic restored(nullptr, &host, &window);
        LoadScenario(restored, changed);
        // A failed restore erases the record, so the second round saves it again; without it there
        // would be no tree to compare.
        if (host.profile.locations.count("loc01") == 0) {
            logic->SaveStates(host.profile);
        }
        EXPECT_FALSE(restored.RestoreStates(host.profile)) << changed;
        EXPECT_EQ(restored.GetResumeCommand(), nullptr);
        // count looks without inserting, whereas operator[] would create the very record whose
        // absence is checked.
        EXPECT_EQ(host.profile.locations.count("loc01"), 0U);
        EXPECT_EQ(host.profile.locations.count("loc02"), 1U) << "other locations are kept";
        EXPECT_EQ(host.profile.inventory.size(), 1U) << "the inventory is kept";
        EXPECT_EQ(host.resets, 0) << "the saved game is not reset";
    }

    logic->SaveStates(host.profile);
    // The record still names an existing state, so only the damaged stream can make the restore
    // fail.
    host.profile.locations["loc01"].logic = cMemoryStream(std::vector<std::uint8_t>{0xff, 0xff, 0xff, 0x7f, 's'});
    cGameLogic damaged(nullptr, &host, &window);
    LoadScenario(damaged, kTwoStates);
    EXPECT_FALSE(damaged.RestoreStates(host.profile));
    EXPECT_EQ(host.profile.locations.count("loc02"), 1U);
}

// Weights 1 and 3 give a threshold between 0 and 2: at 1 or more only "often" is a candidate, below 1 both are,
// so "rare" plays about a quarter of the time.
TEST_F(GameLogicTest, IdleAnimationsDrawOnlyEntriesAboveTheThreshold)
{
    // Idle animations are played on the window itself, so the recorder is set as the window's
    // controller.
    auto* recorder = new cHitController(&window);
    window.SetController(recorder);
    MakeLogic(kWaiting);
    logic->idlePeriod = 10.0F;
    logic->AddRandomAnimation("rare", 1.0F);
    logic->AddRandomAnimation("often", 3.0F);
    EXPECT_FLOAT_EQ(logic->idleWeightTotal, 4.0F);
    // A fixed seed makes the draws, and so the count below, the same in each run.
    SeedRandomWith(7);
    recorder->played.clear();
    int rare = 0;
    const int draws = 400;
    for (int i = 0; i < draws; ++i) {
        // A timer already below zero makes Update draw at once, even with a time step of zero. The
        // timer is then set anew, within a fifth of the period: 8 to 12 for a period of 10.
        logic->idleTimer = -1.0F;
        logic->Update(0.0F);
        EXPECT_GE(logic->idleTimer, 8.0F);
        EXPECT_LE(logic->idleTimer, 12.0F);
        ASSERT_FALSE(recorder->played.empty());
        rare += recorder->played.back() == "rare" ? 1 : 0;
    }
    // Half the thresholds fall below 1 and half of those draws pick "rare", so about 100 of 400
    // are expected; the bounds are 60 and 140.
    EXPECT_GT(rare, draws * 15 / 100);
    EXPECT_LT(rare, draws * 35 / 100);
}

} // namespace
