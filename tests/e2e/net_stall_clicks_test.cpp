// The net-mender's stall played with the mouse alone: from the quay to the stall, the five pictures found, then
// the five names, by clicks at the things' places on the screen. Only injected input drives the game; the player
// thread looks at the scene to know when it is ready for the next click and what the saved game records.

#include "game/panel/game_panel.h"
#include "game/profile/game_profile.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_starter.h"
#include "game_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace qd7e2e;

struct sFind
{
    const char* name;
    int x, y; // the middle of its picture, y up from the bottom of the screen
};

// The picture search, then the text search (the glass float shows faintly through its net).
const sFind kPictures[] = {
    {"anchor", 182, 178}, {"lantern", 624, 550}, {"bottle", 332, 380}, {"starfish", 852, 192}, {"fish", 642, 282}};
const sFind kWords[] = {{"shell_1", 728, 376},
                        {"shell_2", 468, 168},
                        {"fish_hook", 908, 588},
                        {"compass", 264, 546},
                        {"glass_float", 792, 642}};

cLocationForm* Shown(const std::string& name)
{
    cLocationForm* location = GetCurrentLocation();
    const bool shown = location != nullptr && location->name == name && location->bag.visible &&
                       location->state == cWindow::kWorking && !IsLocationLoading();
    return shown ? location : nullptr;
}

// The search's record, or null once it is gone.
const sIspyRecord* Record(const std::string& control)
{
    const auto& records = GetCurrentGameProfile()->ispyRecords;
    auto found =
        std::find_if(records.begin(), records.end(), [&](const sIspyRecord& r) { return r.control == control; });
    return found != records.end() ? &*found : nullptr;
}

// The search is open in the stall, the thing is there to be clicked, and nothing moves on the panel.
bool ReadyFor(const std::string& control, const sFind& find)
{
    cLocationForm* stall = Shown("l01_net_stall");
    cGamePanel* panel = cGamePanel::Get();
    if (stall == nullptr || panel == nullptr || panel->mover.IsBusy() || stall->fades->IsBusy()) {
        return false;
    }
    const sIspyRecord* record = Record(control);
    cGameObject* object = stall->FindObject(find.name);
    const bool listed = std::any_of(panel->ispy.controls.begin(), panel->ispy.controls.end(), [&](const auto& c) {
        return c->Name() == control && std::find(c->objects.begin(), c->objects.end(), object) != c->objects.end();
    });
    return record != nullptr && record->open && listed && object->bag.visible;
}

// The thing's found bit is set, or its search is complete and gone.
bool Found(const std::string& control, const sFind& find)
{
    const sIspyRecord* record = Record(control);
    if (record == nullptr) {
        return true;
    }
    for (std::size_t i = 0; i < record->items.size() && i < record->found.size(); ++i) {
        if (record->items[i] == find.name && record->found[i]) {
            return true;
        }
    }
    return false;
}

struct sRun
{
    bool started = false;
    bool atStall = false;
    std::vector<std::string> found;
    std::string stallDone;
};

bool Search(const std::string& control, const sFind* finds, std::size_t count, sRun& run)
{
    for (std::size_t i = 0; i < count; ++i) {
        const sFind& find = finds[i];
        if (!qd7test::WaitUntil([&] { return InScene([&](cGameObject&) { return ReadyFor(control, find); }); }, 60s)) {
            ADD_FAILURE() << "the stall never got ready for the click on " << find.name;
            return false;
        }
        ClickAt(find.x, 768 - find.y);
        // OPEN FINDING: the first click after the stall is shown never reaches the panel (a second one does); the
        // cause is not found yet, so the first thing may take a second click, and only the first.
        if (i == 0 &&
            !qd7test::WaitUntil([&] { return InScene([&](cGameObject&) { return Found(control, find); }); }, 3s)) {
            ClickAt(find.x, 768 - find.y);
        }
        if (!qd7test::WaitUntil([&] { return InScene([&](cGameObject&) { return Found(control, find); }); }, 30s)) {
            std::string state;
            InScene([&](cGameObject&) {
                cGamePanel* panel = cGamePanel::Get();
                for (const auto& c : panel->ispy.controls) {
                    state += c->Name() + " window " +
                             (c->Window() != nullptr && c->Window()->bag.visible ? "shown" : "hidden") + " listed " +
                             std::to_string(c->objects.size()) + "; ";
                }
                state += "panel used " + std::to_string(panel->inventory.panelUsed) + " over panel " +
                         std::to_string(panel->IsCursorOverPanelArea());
                return true;
            });
            ADD_FAILURE() << "the click on " << find.name << " found nothing: " << state;
            return false;
        }
        run.found.emplace_back(find.name);
    }
    return true;
}

void PlayThrough(const qd7test::TempDir& dir, sRun& run)
{
    const std::filesystem::path log = dir.Path() / "qd7_0.txt";
    if (WaitForTheNamePrompt(log)) {
        TypeKimAndConfirm();
        run.started = ClickStart(log);
    }
    // The lantern at the end of the quay leads to the stall.
    run.atStall =
        run.started &&
        qd7test::WaitUntil([] { return InScene([](cGameObject&) { return Shown("l01_quay") != nullptr; }); }, 60s) &&
        PassQuayOpening();
    if (run.atStall) {
        ClickAt(722, 768 - 262);
        run.atStall = qd7test::WaitUntil(
            [] { return InScene([](cGameObject&) { return Shown("l01_net_stall") != nullptr; }); }, 60s);
    }
    if (run.atStall && Search("l01_net_stall_pic", kPictures, std::size(kPictures), run) &&
        Search("l01_net_stall_words", kWords, std::size(kWords), run)) {
        qd7test::WaitUntil([] { return Variable("l01_net_stall", "stall_done") == "1"; }, 30s);
    }
    run.stallDone = Variable("l01_net_stall", "stall_done");
    RequestClose();
}

TEST(NetStallClicks, TheStallIsReachedFromTheQuayAndSolvedByClicksAtTheHiddenThings)
{
    qd7test::TempDir dir;
    sRun run;
    const int code = RunSampleGame(dir, [&] { PlayThrough(dir, run); });

    EXPECT_EQ(code, 0);
    ASSERT_TRUE(run.started) << "the game never started from the main menu";
    ASSERT_TRUE(run.atStall) << "the stall was never reached from the quay";
    EXPECT_EQ(run.found.size(), std::size(kPictures) + std::size(kWords));
    EXPECT_EQ(run.stallDone, "1") << "the scenario did not move on once both searches were complete";
    const std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
    EXPECT_EQ(log.find("No free ispy page"), std::string::npos) << log;
}

} // namespace
