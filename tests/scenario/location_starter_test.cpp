// Location loading: where a new location is attached, which thread runs its scenario, and quitting mid-load.

#include "engine/graphics/cursor_manager.h"
#include "engine/scene/camera_object.h"
#include "game/minigames/mini_game.h"
#include "game/minigames/mini_game_factory.h"
#include "game/minigames/pick_scene.h"
#include "game/panel/diary.h"
#include "game/scenario/command_factory.h"
#include "game/scenario/location_loader.h"
#include "game/scenario/location_starter.h"
#include "location_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {
using location_test::LocationTest;

const char* const kScenes = R"(
<resource name="garden" type="scene_resource"><object name="gate" tooltip="true"/></resource>
)";

// Records the thread that starts it.
std::thread::id g_startThread;

class cThreadProbe : public cCommand
{
public:
    using cCommand::cCommand;
    void Start() override { g_startThread = std::this_thread::get_id(); }
    int Update() override { return RUN_WAIT; }
    std::string GetKeyword() const override { return "thread_probe"; }
};

class StarterTest : public LocationTest
{
protected:
    StarterTest() { AddScenes(kScenes); }
    ~StarterTest() override { delete cLocationLoader::Get(); }

    // Runs frames until the started location is shown.
    cLocationForm* FinishLoad()
    {
        EXPECT_TRUE(qd7test::WaitUntil([this] {
            Frame();
            return !IsLocationLoading();
        }));
        cLockGuard lock(manager.GetLock());
        return GetCurrentLocation();
    }
    // The "effect" window with its "rt/target"; with a child there once a location was drawn through it.
    cGameObject* MakeEffect(bool used)
    {
        auto* effect = new cWindow("effect", manager.camera, false);
        auto* rt = new cGameObject("rt", effect);
        auto* target = new cGameObject("target", rt);
        if (used) {
            new cGameObject("earlier", target);
        }
        return target;
    }
};

TEST_F(StarterTest, TheFirstLocationGoesUnderTheCameraLaterOnesUnderTheEffectTarget)
{
    const struct
    {
        bool targetUsed;
        bool underTarget;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        cGameObject* target = MakeEffect(c.targetUsed);
        StartLocation("garden", false);
        cLocationForm* garden = FinishLoad();
        ASSERT_NE(garden, nullptr);
        EXPECT_EQ(garden->Parent(), c.underTarget ? target : static_cast<cGameObject*>(manager.camera));
        EXPECT_TRUE(garden->bag.visible);
        scene_test::ClearScene();
        LocationGlobals() = sLocationGlobals();
    }
}

TEST_F(StarterTest, TheStartupWalkRunsOnTheMainThreadOnceTheLocationIsAttached)
{
    cCommandFactory::Instance().registry.Register("thread_probe", &MakeCommand<cThreadProbe>);
    AddScenario("garden", R"(<scenario><state name="startup"><thread_probe/></state></scenario>)");
    g_startThread = std::thread::id();
    StartLocation("garden", false);
    ASSERT_TRUE(qd7test::WaitUntil([] { return IsLocationBuilt(); }));
    EXPECT_EQ(g_startThread, std::thread::id()) << "nothing of the scenario ran on the starter's thread";
    cLocationForm* garden = FinishLoad();
    ASSERT_NE(garden, nullptr);
    EXPECT_EQ(g_startThread, std::this_thread::get_id());
}

TEST_F(StarterTest, WithADiaryThatHasNoPlayButtonTheParkedLocationShowsOnceBuiltAndLoadingIsAlreadyOver)
{
    auto* diary = new cDiary(nullptr);
    Frame();
    StartLocation("garden", true);
    EXPECT_TRUE(diary->IsWaiting());
    ASSERT_TRUE(qd7test::WaitUntil([diary] {
        cLockGuard lock(cObjectManager::Instance().GetLock());
        return diary->GetParked() != nullptr;
    }));
    EXPECT_FALSE(IsLocationLoading());
    cWindow* garden = diary->GetParked();
    cCursorManager& cursors = cCursorManager::Instance();
    cursors.AddCursor("hours", "hours");
    cursors.AddCursor("cursor", "cursor");
    cursors.SetCursor("hours");
    EXPECT_EQ(garden->Parent(), nullptr) << "parked, not attached";
    Frame();
    EXPECT_EQ(cursors.GetCurrentName(), "cursor") << "the diary ends the loading cursor once the location is built";
    ApplyRequestedCursor();
    EXPECT_EQ(cursors.GetCurrentName(), "cursor") << "the loading cursor's request was taken while the diary was up";
    // Nothing could ever be pressed to go on, so the diary gives way at once.
    EXPECT_FALSE(diary->IsWaiting());
    EXPECT_TRUE(garden->bag.visible);
    Frame();
    EXPECT_EQ(garden->Parent(), manager.camera);
}

TEST_F(StarterTest, WhileALocationLoadsTheCurrentOneStartsNoOtherChange)
{
    StartLocation("garden", false);
    cLocationForm* first = FinishLoad();
    ASSERT_NE(first, nullptr);
    cLocationLoader::Create();
    Frame();
    // The starter waits for the loading window, which gets no frame here: the load stays on.
    StartLocation("garden", false);
    ASSERT_TRUE(IsLocationLoading());
    SetPendingLocation("elsewhere");
    first->Update(0.0F);
    {
        cLockGuard lock(manager.GetLock());
        EXPECT_EQ(LocationGlobals().previous, nullptr) << "no second change while one loads";
        EXPECT_NE(Profile().location, "elsewhere");
    }
    cLocationForm* second = FinishLoad();
    EXPECT_NE(second, first);
    EXPECT_TRUE(LocationGlobals().pendingName.empty()) << "the new location clears the pending name";
}

TEST_F(StarterTest, QuittingWhileALocationLoadsEndsTheStarter)
{
    cLocationLoader::Create();
    Frame(); // the loading window is attached, but from here on the main loop has ended: it never gets working
    StartLocation("garden", false);
    ASSERT_TRUE(cLocationLoader::Get()->bag.visible);
    auto stopped = std::async(std::launch::async, [] { StopAllThreads(); });
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(IsLocationBuilt());
    EXPECT_FALSE(IsLocationLoading()) << "a starter that quit leaves no location loading";
}

} // namespace

namespace {

// A game whose scene holds a pick scene with a camera: building that camera refreshes the whole live tree.
class cPickerGame : public cMiniGame
{
public:
    explicit cPickerGame(cGameObject* parent) : cMiniGame("t_picker", parent) {}
    std::thread::id builtOn;

protected:
    void Build() override
    {
        builtOn = std::this_thread::get_id();
        new cPickScene3D("controller", "t_picker_game", this);
    }
};

} // namespace

TEST_F(StarterTest, AGameOfTheScenarioBuildsItsSceneOnTheMainThreadAtItsFirstStart)
{
    AddScenes(R"(<resource name="t_picker_game" type="scene_resource"><camera name="camera"/>
        <object name="wire"/></resource>)");
    cMiniGameFactory::Instance().registry.Register(
        "t_picker", [](const std::string&, cGameObject* parent) -> cMiniGame* { return new cPickerGame(parent); });
    // Read while the scenario is read, on the starter's thread; started by the first walk, on the main thread.
    AddScenario("garden", R"(<scenario><state name="startup"><game><item name="t_picker"/></game></state></scenario>)");
    StartLocation("garden", false);
    cLocationForm* garden = FinishLoad();
    ASSERT_NE(garden, nullptr);
    cPickerGame* game = nullptr;
    {
        cLockGuard lock(manager.GetLock());
        game = dynamic_cast<cPickerGame*>(garden->hierarchy->FindChild("t_picker"));
    }
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(qd7test::WaitUntil([&] {
        Frame(0.02F);
        cLockGuard lock(manager.GetLock());
        return game->IsBuilt();
    }));
    EXPECT_EQ(game->builtOn, std::this_thread::get_id());
    EXPECT_NE(game->hierarchy->FindByPath("controller/camera"), nullptr);
}
