// The sample game played with the mouse alone, from the main menu to its end: a new player names themself and
// starts, clicks through the quay's opening (its comic, the harbour master's dialog and the help), takes every item
// of the quay into the strip, combines the hook and the rope, uses each item on the scene from the cursor, goes to
// the lighthouse, back to the quay and up again through the diary the lighthouse switched on, opens its door with
// the key taken from the strip, its lock with its three keys and its mechanism by playing the lock mini-game, and goes
// through the door and the diary up to the lamp room. Only injected input drives the game; the player thread looks at
// the scene to know where the strip draws an item and when the scene is ready for the next click.

#include "game/panel/diary.h"
#include "game/panel/game_panel.h"
#include "game/profile/game_profile.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_starter.h"
#include "game_driver.h"
#include "sample_lock_clicks.h"
#include "sample_quay_clicks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qd7e2e;
using namespace sample_quay;

// The location shown, when it is the named one, working and not being replaced.
cLocationForm* ShownLocation(const std::string& name)
{
    cLocationForm* location = GetCurrentLocation();
    const bool shown = location != nullptr && location->name == name && location->bag.visible &&
                       location->state == cWindow::kWorking && !IsLocationLoading();
    return shown ? location : nullptr;
}

// The location and its open sub-location at rest, with the step's object (when it names one) shown and not
// fading, and nothing flying on the panel.
bool ReadyFor(const std::string& name, const sStep& step)
{
    cLocationForm* location = ShownLocation(name);
    cGamePanel* panel = cGamePanel::Get();
    if (location == nullptr || panel == nullptr || panel->mover.IsBusy()) {
        return false;
    }
    cLocationForm* open = location->node != nullptr ? location->node->open : nullptr;
    cLocationForm* form = open != nullptr ? open : location;
    if (form->state != cWindow::kWorking || form->fades->IsBusy()) {
        return false;
    }
    if (*step.object == '\0') {
        return true;
    }
    cGameObject* object = form->FindObject(step.object);
    return object != nullptr && object->bag.visible && !form->fades->IsFading(object);
}

// What the step leads to: the saved inventory, the item on the cursor and the open sub-location.
bool StepDone(const std::string& name, const sStep& step)
{
    cLocationForm* location = GetCurrentLocation();
    cGamePanel* panel = cGamePanel::Get();
    if (location == nullptr || location->name != name || panel == nullptr) {
        return false;
    }
    cLocationForm* open = location->node != nullptr ? location->node->open : nullptr;
    const bool openRight = *step.sublocation == '\0' ? open == nullptr || !open->bag.visible
                                                     : open != nullptr && open->name == step.sublocation;
    const bool cursorRight = step.take == nullptr || panel->inventory.cursorName == step.take;
    return openRight && cursorRight && SavedInventory(*GetCurrentGameProfile()) == step.saved;
}

// Clicks the step in the named location once the scene is ready for it; false, with a failure, when the scene is
// not ready or the item never settles in the strip.
bool ClickStep(const std::string& location, const sStep& step)
{
    // A dialog started by the last click (an item used where it does nothing) is read first.
    if (!PassDialogs()) {
        ADD_FAILURE() << "a dialog in " << location << " never ended";
        return false;
    }
    const std::string what = step.take != nullptr ? std::string("the strip's ") + step.take : step.object;
    if (!qd7test::WaitUntil([&] { return InScene([&](cGameObject&) { return ReadyFor(location, step); }); }, 60s)) {
        ADD_FAILURE() << location << " never got ready for the click on " << what;
        return false;
    }
    sPoint at = step.at;
    if (step.take != nullptr && !qd7test::WaitUntil(
                                    [&] {
                                        return InScene([&](cGameObject&) {
                                            return SettledStripItem(cGamePanel::Get()->inventory, step.take, at);
                                        });
                                    },
                                    30s)) {
        ADD_FAILURE() << step.take << " never settled in the strip";
        return false;
    }
    ClickAt(at.x, 768 - at.y);
    return true;
}

// The step clicked; false, with a failure, when it could not be or does not lead where the step says.
bool Play(const std::string& location, const sStep& step)
{
    if (!ClickStep(location, step)) {
        return false;
    }
    const std::string what = step.take != nullptr ? std::string("the strip's ") + step.take : step.object;
    std::string saved;
    const bool done = qd7test::WaitUntil(
        [&] {
            return InScene([&](cGameObject&) {
                saved = SavedInventory(*GetCurrentGameProfile()) + "\" with \"" +
                        cGamePanel::Get()->inventory.cursorName + "\" on the cursor";
                return StepDone(location, step);
            });
        },
        30s);
    if (!done) {
        ADD_FAILURE() << "the click on " << what << " in " << location << " saved \"" << saved << "\", not \""
                      << step.saved << "\"";
    }
    return done;
}

// The diary's page shown and whether its play button has come up with the next location parked.
bool DiaryReady(std::string& page)
{
    return InScene([&](cGameObject&) {
        cDiary* diary = cDiary::Get();
        if (diary == nullptr || !diary->IsWaiting() || diary->GetParked() == nullptr) {
            return false;
        }
        const int index = diary->PageIndex();
        page = index >= 0 ? diary->VisiblePages()[static_cast<std::size_t>(index)]->name : "";
        return diary->Button("play")->transform.worldColor.a > 0.5F;
    });
}

// A move that goes through the diary: the step's click (and the dialog it starts), the diary up with its play
// button once the next location is built, and "play" pressed; the page the diary showed, "" when it never did.
std::string TravelByDiary(const std::string& from, const sStep& step, const std::string& to)
{
    std::string page;
    if (!ClickStep(from, step) || !PassDialogs()) {
        return "";
    }
    if (!qd7test::WaitUntil([&] { return DiaryReady(page); }, 60s)) {
        std::string where;
        InScene([&](cGameObject&) {
            const cDiary* diary = cDiary::Get();
            where = std::string(diary != nullptr && diary->IsWaiting() ? "up" : "not up") + ", " +
                    (diary != nullptr && diary->GetParked() != nullptr ? "parked" : "nothing parked") + ", saved at " +
                    GetCurrentGameProfile()->location;
            return true;
        });
        ADD_FAILURE() << "the diary never came up with play on the way from " << from << " to " << to << ": " << where;
        return "";
    }
    ClickAt(kDiaryPlay.x, 768 - kDiaryPlay.y);
    if (!qd7test::WaitUntil([&] { return InScene([&](cGameObject&) { return ShownLocation(to) != nullptr; }); }, 60s)) {
        ADD_FAILURE() << "play in the diary never showed " << to;
        return "";
    }
    return page;
}

struct sRun
{
    bool started = false;
    bool opening = false;
    bool quayPlayed = false;
    bool atLighthouse = false;
    std::string pageToQuay;
    std::string pageBack;
    bool doorOpened = false;
    std::string doorVariable;
    std::string lockVariable;
    bool mechanismShown = false;
    bool mechanismPlayed = false;
    std::string mechanismVariable;
    std::string pageUp;
    bool finished = false;
};

void PlayThrough(const qd7test::TempDir& dir, sRun& run)
{
    const std::filesystem::path log = dir.Path() / "qd7_0.txt";
    if (WaitForTheNamePrompt(log)) {
        TypeKimAndConfirm();
        run.started = ClickStart(log);
    }
    const auto playAll = [](const std::string& location, const auto& steps) {
        for (const sStep& step : steps) {
            if (!Play(location, step)) {
                return false;
            }
        }
        return true;
    };
    run.opening = run.started && PassQuayOpening();
    run.quayPlayed = run.opening && playAll("l01_quay", kQuaySteps);
    // The sign shows once the key is found; it leads to the lighthouse.
    run.atLighthouse =
        run.quayPlayed && ClickStep("l01_quay", {"to_lighthouse", kSign, nullptr, "", ""}) && PassDialogs() &&
        qd7test::WaitUntil(
            [] { return InScene([](cGameObject&) { return ShownLocation("l02_lighthouse_base") != nullptr; }); }, 60s);
    // The lighthouse switched the diary on: the way back to the quay and the way up again both go through it.
    if (run.atLighthouse) {
        run.pageToQuay = TravelByDiary("l02_lighthouse_base", {"to_quay", kToQuay, nullptr, "", ""}, "l01_quay");
    }
    if (!run.pageToQuay.empty()) {
        run.pageBack = TravelByDiary("l01_quay", {"to_lighthouse", kSign, nullptr, "", ""}, "l02_lighthouse_base");
    }
    run.doorOpened = !run.pageBack.empty() && playAll("l02_lighthouse_base", kDoorSteps) &&
                     qd7test::WaitUntil([] { return Variable("l02_lighthouse_base", "door_open") == "1"; }, 30s);
    run.doorVariable = Variable("l02_lighthouse_base", "door_open");
    if (run.doorOpened) {
        // The brass lock: three, one, two; then through the door, which ends the game's story.
        for (const sStep& key : kLockSteps) {
            Play("l02_lighthouse_base", key);
        }
        qd7test::WaitUntil([] { return Variable("l02_lighthouse_base", "lock_open") == "1"; }, 30s);
        run.lockVariable = Variable("l02_lighthouse_base", "lock_open");
        // The mechanism the lock freed: its cat catches every mouse in four moves.
        run.mechanismShown = ClickStep("l02_lighthouse_base", {"mechanism", kMechanism, nullptr, "", ""}) &&
                             sample_lock::WaitUntilWorking();
        run.mechanismPlayed = run.mechanismShown && sample_lock::CatchEveryMouse();
        qd7test::WaitUntil([] { return Variable("l02_lighthouse_base", "mechanism_open") == "1"; }, 30s);
        run.mechanismVariable = Variable("l02_lighthouse_base", "mechanism_open");
    }
    if (run.mechanismVariable == "1") {
        // Through the door and the diary up to the lamp room.
        run.pageUp = TravelByDiary("l02_lighthouse_base", {"door", kDoor, nullptr, "", ""}, "l03_lamp_room");
        run.finished = Variable("l02_lighthouse_base", "finished") == "1";
    }
    RequestClose();
}

TEST(QuayClicks, TheSampleGameIsPlayedFromTheMainMenuThroughTheQuayAndTheLighthouseDoorToTheLampRoomWithTheMouseAlone)
{
    qd7test::TempDir dir;
    sRun run;
    const int code = RunSampleGame(dir, [&] { PlayThrough(dir, run); });

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(run.started) << "the game never started from the main menu";
    EXPECT_TRUE(run.opening) << "the comic, the harbour master's dialog and the help were not clicked through";
    EXPECT_TRUE(run.quayPlayed);
    EXPECT_TRUE(run.atLighthouse);
    EXPECT_EQ(run.pageToQuay, "page2") << "the diary opens at the page the lighthouse unlocked last";
    EXPECT_EQ(run.pageBack, "page2");
    EXPECT_TRUE(run.doorOpened) << "door_open is \"" << run.doorVariable << "\"";
    EXPECT_EQ(run.lockVariable, "1");
    EXPECT_TRUE(run.mechanismShown) << "the mechanism started no lock game";
    EXPECT_TRUE(run.mechanismPlayed);
    EXPECT_EQ(run.mechanismVariable, "1") << "the lock game was not won";
    EXPECT_EQ(run.pageUp, "page3") << "the won mechanism turns the diary to the stair";
    EXPECT_TRUE(run.finished);
    const std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    // The player's saved game keeps the help that was closed and the diary's pages.
    std::string saved;
    for (const auto& file : std::filesystem::directory_iterator(ProfileFolder(dir))) {
        if (file.path().extension() == ".profile") {
            saved += qd7test::ReadFile(file.path());
        }
    }
    EXPECT_NE(saved.find("quay_look"), std::string::npos);
    EXPECT_NE(saved.find("page1"), std::string::npos);
    EXPECT_NE(saved.find("page2"), std::string::npos);
    EXPECT_NE(saved.find("page3"), std::string::npos);
}

} // namespace
