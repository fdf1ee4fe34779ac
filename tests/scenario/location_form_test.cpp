// The location window: paths, the close chain, the move to another location and the progress it keeps.

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/platform/input.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/render_target_object.h"
#include "game/scenario/command_factory.h"
#include "game/scenario/game_logic.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_starter.h"
#include "location_fixture.h"
#include "panel/panel_fixture.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The hall and its sub-locations as the scenario reader builds them, shown once the starter attached them.
class LocationTest : public location_test::LocationTest
{
protected:
    cLocationForm* BuildHall(const std::vector<std::string>& subs)
    {
        auto* hall = new cLocationForm("hall", nullptr);
        for (const std::string& sub : subs) {
            hall->node->GetOrCreateSublocation(sub);
        }
        hall->hierarchy->SetParent(manager.camera, false);
        hall->Show();
        return hall;
    }
};

const char* const kHall = R"(
<resource name="hall" type="scene_resource">
  <object name="a"><object name="b"/><object name="x"/></object>
  <object name="x" tooltip="true"/>
  <object name="lamp" tooltip="true"/>
  <object name="lamp" tooltip="true"/>
  <object name="table" ignore="true"/>
</resource>
<resource name="closet" type="scene_resource"><object name="x"/><object name="shelf"/></resource>
<resource name="box" type="scene_resource"><object name="lid"/></resource>
<resource name="garden" type="scene_resource"><object name="gate" tooltip="true"/></resource>
)";

TEST_F(LocationTest, PathsFindChildrenParentsSkippingRtTheRootAndEveryObjectOfAName)
{
    AddScenes(kHall);
    cLocationForm* hall = OpenLocation("hall");
    ASSERT_EQ(GetCurrentLocation(), hall);
    cLocationForm* closet = hall->node->GetOrCreateSublocation("closet");
    closet->Show(); // drawn through its render target "rt" under the hall
    ASSERT_EQ(closet->Parent(), closet->renderTarget);
    cGameObject* shelf = closet->hierarchy->FindChild("shelf");

    const struct
    {
        cLocationForm* from;
        const char* path;
        cGameObject* start;
        cGameObject* expected;
    } cases[] = {
        {hall, "a.b", nullptr, hall->hierarchy->FindByPath("a/b")},
        {hall, "x", nullptr, hall->hierarchy->FindChild("x")},
        {closet, "parent.x", nullptr, hall->hierarchy->FindChild("x")},
        {closet, "parent.x", shelf, closet->hierarchy->FindChild("x")}, // the start's parent is the closet
        {closet, "root.a.b", nullptr, hall->hierarchy->FindByPath("a/b")},
        {closet, "self.shelf", hall, shelf},
        {hall, "nothing.b", nullptr, nullptr},
        {hall, "a.nothing", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.from->FindObject(c.path, c.start), c.expected) << c.path;
    }
    std::vector<cGameObject*> lamps;
    hall->FindObjects("lamp", lamps);
    EXPECT_EQ(lamps.size(), 2u);
    std::vector<cGameObject*> dotted;
    hall->FindObjects("a.b", dotted);
    ASSERT_EQ(dotted.size(), 1u);
    EXPECT_EQ(dotted[0]->name, "b");
}

// A sub-location opens and closes drawn into its parent through its forced render target, which fades over
// 0.2 s unless the window says skip_fade; while it works it is drawn under its parent location again.
TEST_F(LocationTest, ASubLocationFadesThroughItsForcedRenderTargetUnlessItSkipsTheFade)
{
    AddScenes(kHall);
    cLocationForm* hall = OpenLocation("hall");
    const struct
    {
        const char* name;
        bool skipFade;
    } cases[] = {{"closet", false}, {"box", true}};
    for (const auto& c : cases) {
        cLocationForm* sub = hall->node->GetOrCreateSublocation(c.name);
        cRenderTargetObject* target = sub->renderTarget;
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->Parent(), hall);
        EXPECT_FALSE(target->bag.visible) << "hidden until the sub-location opens";
        EXPECT_FALSE(target->IsActive());
        if (c.skipFade) {
            sub->bag.SetProperty("skip_fade", "true");
        }
        hall->node->OpenSublocation(sub);
        EXPECT_EQ(sub->Parent(), target) << c.name;
        EXPECT_TRUE(target->bag.visible) << c.name;
        EXPECT_TRUE(target->IsActive()) << "forced to draw the window into its texture";
        EXPECT_EQ(target->GetController()->GetColor().a, c.skipFade ? 1.0F : 0.0F)
            << "the colour reaches the texture's draw before the first update";
        EXPECT_FLOAT_EQ(sub->fadeTime, c.skipFade ? 0.0F : 0.2F) << c.name;

        Frame(0.1F);
        if (!c.skipFade) {
            EXPECT_EQ(sub->state, cWindow::kAppear) << "half way through the fade";
            EXPECT_NEAR(target->GetController()->GetColor().a, 0.5F, 0.01F);
        }
        for (int i = 0; i < 4; ++i) {
            Frame(0.1F);
        }
        ASSERT_EQ(sub->state, cWindow::kWorking) << c.name;
        EXPECT_EQ(sub->Parent(), hall) << "drawn under its parent location while it works";

        sub->Hide();
        EXPECT_EQ(sub->Parent(), target) << c.name;
        EXPECT_EQ(target->GetController()->GetColor().a, 1.0F) << c.name;
        for (int i = 0; i < 5; ++i) {
            Frame(0.1F);
        }
        EXPECT_EQ(sub->state, cWindow::kClosed) << c.name;
        EXPECT_EQ(sub->Parent(), hall) << c.name;
    }
}

// The saved cursor list holds each object's path from the current location, so removing it by another path that
// finds the same object takes it off the list too, and it does not come back when the panel shows again.
TEST_F(LocationTest, CursorObjectsAreSavedAndRemovedByTheirPathFromTheCurrentLocation)
{
    AddScenes(kHall);
    cLocationForm* hall = OpenLocation("hall");
    cLocationForm* closet = hall->node->GetOrCreateSublocation("closet");
    Profile().cursorItems.clear();
    hall->AddToCursor("a.b");
    closet->AddToCursor("shelf");
    closet->AddToCursor("self.shelf");
    EXPECT_EQ(Profile().cursorItems, (std::vector<std::string>{"a.b", "closet.shelf"}));
    closet->RemoveFromCursor("shelf");
    closet->RemoveFromCursor("root.a.b");
    EXPECT_TRUE(Profile().cursorItems.empty());
    hall->RemoveFromCursor("");
    hall->RemoveFromCursor("nothing");
    EXPECT_TRUE(Profile().cursorItems.empty());
}

TEST_F(LocationTest, HidingASubLocationWithTheCloseChainClosesEveryEnclosingOneButTheLocation)
{
    AddScenes(kHall);
    cLocationForm* hall = OpenLocation("hall");
    cLocationForm* closet = hall->node->GetOrCreateSublocation("closet");
    hall->node->OpenSublocation(closet);
    cLocationForm* box = closet->node->GetOrCreateSublocation("box");
    closet->node->OpenSublocation(box);
    for (int i = 0; i < 6; ++i) {
        Frame(0.1F);
    }
    ASSERT_EQ(closet->state, cWindow::kWorking);
    ASSERT_EQ(box->state, cWindow::kWorking);
    box->closeChain = true;
    box->Hide();
    EXPECT_EQ(box->state, cWindow::kDisappear);
    EXPECT_EQ(closet->state, cWindow::kDisappear);
    EXPECT_TRUE(box->closeChain) << "switched off only for the call";
    EXPECT_EQ(hall->state, cWindow::kWorking);
    for (int i = 0; i < 4; ++i) {
        Frame(0.1F);
    }
    EXPECT_FALSE(closet->bag.visible);
    EXPECT_EQ(hall->node->open, nullptr);
}

TEST_F(LocationTest, AMoveWaitsForFlyingItemsAndTheSavedGameNamesTheNewLocation)
{
    // A panel with a strip of items, shown, so that an item can fly into it.
    panel_test::cPanelContent content;
    delete panel;
    panel = new cGamePanel(nullptr);
    AddScenes(kHall);
    cLocationForm* hall = OpenLocation("hall");
    hall->ShowGamePanel(true);
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    ASSERT_EQ(hall->state, cWindow::kWorking);
    cMatrix start;
    start.MakeTranslation(250.0F, 600.0F, 0.0F);
    panel->inventory.AddItem(start, "rope", 1, true);
    ASSERT_TRUE(panel->inventory.IsFlying());
    SetPendingLocation("garden");
    Frame(0.05F);
    EXPECT_EQ(LocationGlobals().previous, nullptr) << "no move while an item flies into the strip";
    EXPECT_EQ(Profile().location, "hall");
    EXPECT_EQ(hall->state, cWindow::kWorking);

    for (int i = 0; i < 100 && panel->inventory.IsFlying(); ++i) {
        EXPECT_EQ(LocationGlobals().previous, nullptr);
        Frame(0.05F);
    }
    ASSERT_FALSE(panel->inventory.IsFlying());
    Frame();
    {
        // The starter's thread runs from here on and writes under the object manager's lock.
        cLockGuard lock(manager.GetLock());
        EXPECT_EQ(LocationGlobals().previous, hall);
        EXPECT_EQ(Profile().location, "garden");
    }
    // The starter builds the garden on its thread; the hall leaves once the garden is built.
    ASSERT_TRUE(qd7test::WaitUntil([] { return IsLocationBuilt(); }));
    {
        cLockGuard lock(manager.GetLock());
        ASSERT_NE(GetCurrentLocation(), nullptr);
        EXPECT_EQ(GetCurrentLocation()->name, "garden");
        EXPECT_TRUE(LocationGlobals().pendingName.empty());
    }
    ASSERT_TRUE(qd7test::WaitUntil([this] {
        Frame();
        return !IsLocationLoading();
    }));
    cLocationForm* garden = GetCurrentLocation();
    EXPECT_EQ(garden->Parent(), manager.camera);
    EXPECT_EQ(manager.camera->hierarchy->FindChild("hall"), nullptr) << "the previous location deleted itself";
    // The panel holds the content's resources, which go with this scope.
    delete panel;
    panel = nullptr;
}

TEST_F(LocationTest, AMoveToALocationWithoutASceneIsRefusedAndThePlayerStays)
{
    AddScenes(kHall);
    AddScenario("hall", R"(<scenario><state name="startup"><location><item name="nowhere"/></location></state>
                           </scenario>)");
    testing::internal::CaptureStderr();
    cLocationForm* hall = OpenLocation("hall");
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("there is no location 'nowhere' to move to"), std::string::npos) << log;
    EXPECT_EQ(hall->state, cWindow::kWorking);
    EXPECT_EQ(Profile().location, "hall");
    EXPECT_TRUE(LocationGlobals().pendingName.empty());
    EXPECT_EQ(LocationGlobals().previous, nullptr);
    EXPECT_FALSE(IsLocationLoading());
    EXPECT_EQ(GetCurrentLocation(), hall);
}

TEST_F(LocationTest, ProgressIsSavedOnHideAndRestoredOnShow)
{
    AddScenes(kHall);
    AddScenario("hall", R"(<scenario>
      <state name="startup"/>
      <state name="second"><hide><item name="lamp"/></hide></state>
    </scenario>)");
    cLocationForm* hall = OpenLocation("hall");
    hall->logic->SelectState("second");
    ASSERT_EQ(hall->logic->GetStateName(), "second");
    hall->hierarchy->FindChild("x")->SetVisible(false);
    LocationGlobals().skipDisappear = true;
    hall->Hide();
    ASSERT_EQ(Profile().locations.count("hall"), 1u);
    EXPECT_EQ(Profile().locations["hall"].logicState, "second");
    EXPECT_FALSE(Profile().locations["hall"].objects["x"].visible);

    scene_test::ClearScene();
    LocationGlobals() = sLocationGlobals();
    cLocationForm* again = OpenLocation("hall");
    EXPECT_EQ(again->logic->GetStateName(), "second") << "restored, not started at startup";
    EXPECT_FALSE(again->hierarchy->FindChild("x")->bag.visible) << "the scene state applied after a whole restore";
}

// The scene state goes with the logic: a sub-location whose saved tree no longer fits starts afresh with its own
// objects, and the location around it still comes back with its objects as its commands left them.
TEST_F(LocationTest, TheSceneStateComesBackWithTheLogicAndOnlyASubLocationThatStartedAfreshLosesIts)
{
    AddScenes(R"(<resource name="hall" type="scene_resource">
                   <object name="x" tooltip="true"/><object name="y"/><object name="closet_door" tooltip="true"/>
                 </resource>
                 <resource name="closet" type="scene_resource"><object name="shelf"/></resource>)");
    // The hall's earlier commands hid x and showed y, then it moved on to state b.
    AddScenario("hall", R"(<scenario><state name="startup"><hide><item name="x"/><show><item name="y"/>
                             <state name="b"/></show></hide></state><state name="b"/></scenario>)");
    AddScenario("closet", R"(<scenario><state name="startup"/><state name="inner"/></scenario>)");
    auto build = [this] { return BuildHall({"closet"}); };
    cLocationForm* hall = build();
    ASSERT_EQ(hall->logic->GetStateName(), "b");
    ASSERT_FALSE(hall->FindObject("x")->bag.visible);
    ASSERT_TRUE(hall->FindObject("y")->bag.visible);
    cLocationForm* closet = hall->node->sublocations[0];
    closet->logic->SelectState("inner");
    closet->FindObject("shelf")->SetVisible(true);
    LocationGlobals().skipDisappear = true;
    hall->Hide();
    const sLocationState saved = Profile().locations["closet"];
    ASSERT_EQ(saved.logicState, "inner");

    enum eCloset
    {
        kKept,
        kChanged,
        kMissing
    };
    for (const eCloset c : {kKept, kChanged, kMissing}) {
        scene_test::ClearScene();
        LocationGlobals() = sLocationGlobals();
        Profile().locations.erase("closet");
        if (c != kMissing) {
            Profile().locations["closet"] = saved;
        }
        if (c == kChanged) {
            // The closet's scenario changed since the save: its saved tree names another keyword.
            cMemoryStream other;
            WriteString(other, "changed");
            other.WriteU8(0);
            Profile().locations["closet"].logic = other;
        }
        cLocationForm* again = build();
        EXPECT_EQ(again->logic->GetStateName(), "b") << c;
        EXPECT_FALSE(again->FindObject("x")->bag.visible) << c;
        EXPECT_TRUE(again->FindObject("y")->bag.visible) << c;
        cLocationForm* closetAgain = again->node->sublocations[0];
        EXPECT_EQ(closetAgain->logic->GetStateName(), c == kKept ? "inner" : "") << c;
        EXPECT_EQ(closetAgain->FindObject("shelf")->bag.visible, c == kKept)
            << "the closet's objects go with its logic" << c;
    }
}

int g_closetStarts = 0;

// Counts the starts of the tree it stands in, and waits there.
class cStartProbe : public cCommand
{
public:
    using cCommand::cCommand;
    void Start() override { ++g_closetStarts; }
    int Update() override { return RUN_WAIT; }
    std::string GetKeyword() const override { return "start_probe"; }
};

// A sub-location whose record is missing or no longer fits its scenario starts afresh, and the ones after it are
// still restored.
TEST_F(LocationTest, ASubLocationThatCannotBeRestoredStartsAfreshAndTheNextOnesStillComeBack)
{
    AddScenes(kHall);
    AddScenario("hall", R"(<scenario><state name="startup"/><state name="second"/></scenario>)");
    cCommandFactory::Instance().registry.Register("start_probe", &MakeCommand<cStartProbe>);
    AddScenario("closet", R"(<scenario><state name="startup"><start_probe/></state><state name="inner"/></scenario>)");
    AddScenario("box", R"(<scenario><state name="startup"/><state name="inner"/></scenario>)");
    auto build = [this] { return BuildHall({"closet", "box"}); };
    cLocationForm* hall = build();
    // Each waits at the root of its state, as a walk that finished leaves it.
    hall->logic->SelectState("second");
    hall->logic->SetResumeCommand(hall->logic->GetState(""));
    for (cLocationForm* sub : hall->node->sublocations) {
        sub->logic->SelectState("inner");
        sub->logic->SetResumeCommand(sub->logic->GetState(""));
    }
    hall->hierarchy->FindChild("x")->SetVisible(false);
    LocationGlobals().skipDisappear = true;
    hall->Hide();
    const std::map<std::string, sLocationState> saved = Profile().locations;

    for (const bool damaged : {true, false}) {
        scene_test::ClearScene();
        LocationGlobals() = sLocationGlobals();
        Profile().locations = saved;
        if (damaged) {
            cMemoryStream other;
            WriteString(other, "changed");
            other.WriteU8(0);
            Profile().locations["closet"].logic = other;
        } else {
            Profile().locations.erase("closet");
        }
        g_closetStarts = 0;
        cLocationForm* again = build();
        EXPECT_EQ(again->logic->GetStateName(), "second") << damaged;
        EXPECT_EQ(g_closetStarts, 1) << "started afresh" << damaged;
        EXPECT_EQ(again->node->sublocations[1]->logic->GetStateName(), "inner") << damaged;
        EXPECT_FALSE(again->hierarchy->FindChild("x")->bag.visible)
            << "the hall's logic came back, and its scene" << damaged;
    }
}

// The cheat keys reset the saved game and move to the location the variable names, when it names one.
TEST_F(LocationTest, CheatKeysResetTheSavedGameAndMoveOnlyWhereAVariableSays)
{
    AddScenes(kHall);
    cWin32Application::Instance();
    platform::input::Reset();
    cInputManager& input = cInputManager::Instance();
    input.Init(false);
    input.OnActivate(true);
    cProfileManager::Instance().cheatMode = true;
    cLocationForm* hall = OpenLocation("hall");
    for (int i = 0; i < 3; ++i) {
        input.Update(0.0F);
        Frame();
    }
    ASSERT_EQ(hall->state, cWindow::kWorking);
    const struct
    {
        int key; // F6, F7
        const char* variable;
        const char* value;
        const char* pending;
    } cases[] = {{64, "prev_loc", "", ""}, {65, "next_loc", "garden", "garden"}};
    for (const auto& c : cases) {
        Profile().GetVariable(c.variable) = c.value;
        Profile().inventory = {{"key", 1}};
        platform::input::InjectKey(c.key, true);
        input.Update(0.0F);
        hall->HandleInput();
        platform::input::InjectKey(c.key, false);
        input.Update(0.0F);
        EXPECT_TRUE(Profile().inventory.empty()) << c.variable;
        EXPECT_EQ(LocationGlobals().pendingName, c.pending) << c.variable;
    }
    cProfileManager::Instance().cheatMode = false;
    LocationGlobals().pendingName.clear();
}

} // namespace
