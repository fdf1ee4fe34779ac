// The sample game's quay played with the mouse alone the way its hints lead: a new player starts the game, and
// before each step presses the hint button once it is full. Each hint points at the next step, a spent hint fills
// again over 30 s of the game's clock, and once the player has gone on to the lighthouse the saved profile holds
// both aims complete. The game's clock is a fake
// one that moves only when the game's own thread reads it, so that half a minute of charging takes no longer
// than the frames it needs.

#include "engine/foundation/io/stream.h"
#include "engine/platform/clock.h"
#include "game/panel/game_panel.h"
#include "game/profile/game_profile.h"
#include "game/profile/profile.h"
#include "game/scenario/fade_list.h"
#include "game/scenario/location_form.h"
#include "game/scenario/location_node.h"
#include "game/scenario/location_starter.h"
#include "game_driver.h"
#include "sample_quay_hints.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace qd7e2e;
using namespace sample_quay;

// Each read from the game's thread moves the clock on by one tick; other threads only look at it. A frame reads
// it once or a few times, so its step stays below the main loop's cap of a tenth of a second.
class cGameClock
{
public:
    static constexpr std::int64_t kTick = 30'000'000; // 30 ms in nanoseconds

    cGameClock() : m_game(std::this_thread::get_id())
    {
        platform::SetCounterOverride(
            [this] { return std::this_thread::get_id() == m_game ? m_now.fetch_add(kTick) + kTick : m_now.load(); });
    }
    ~cGameClock() { platform::SetCounterOverride(nullptr); }
    cGameClock(const cGameClock&) = delete;
    cGameClock& operator=(const cGameClock&) = delete;

    double Seconds() const { return static_cast<double>(m_now.load()) / 1e9; }

private:
    std::thread::id m_game;
    std::atomic<std::int64_t> m_now{0};
};

// The current location, or its open sub-location, shown, working and at rest, with nothing flying on the panel.
cLocationForm* RestingForm()
{
    cLocationForm* location = GetCurrentLocation();
    cGamePanel* panel = cGamePanel::Get();
    if (location == nullptr || location->name != "l01_quay" || !location->bag.visible || IsLocationLoading() ||
        panel == nullptr || panel->mover.IsBusy() || panel->inventory.IsFlying()) {
        return nullptr;
    }
    cLocationForm* open = location->node != nullptr ? location->node->open : nullptr;
    cLocationForm* form = open != nullptr ? open : location;
    return form->state == cWindow::kWorking && !form->fades->IsBusy() ? form : nullptr;
}

struct sHintSeen
{
    std::string target;
    bool shown = false;
    bool spent = false;
    double refill = -1.0; // seconds of the game's clock from the spending to full again; -1 when not spent
};

struct sRun
{
    bool started = false;
    bool played = false;
    bool atLighthouse = false;
    std::vector<sHintSeen> hints;
    std::vector<sAimRecord> aims;
};

// Presses the full hint button and looks at what it shows; false, with a failure, when it could not.
bool AskForHint(const cGameClock& clock, const sHintedStep& hinted, sHintSeen& seen)
{
    seen.target = hinted.target;
    sPoint button;
    cVector3d target;
    const bool ready = qd7test::WaitUntil(
        [&] {
            return InScene([&](cGameObject&) {
                cLocationForm* form = RestingForm();
                cGamePanel* panel = cGamePanel::Get();
                cGameObject* object = form != nullptr ? form->FindObject(hinted.target) : nullptr;
                if (object == nullptr || GetCurrentGameProfile()->hintCharge < 1.0F ||
                    !panel->hint.Button(0)->bag.enabled) {
                    return false;
                }
                button = HintButtonPoint(*panel);
                target = object->transform.worldMatrix.GetTranslation();
                return true;
            });
        },
        120s);
    if (!ready) {
        ADD_FAILURE() << "the hint for " << hinted.target << " never got ready";
        return false;
    }
    ClickAt(button.x, 768 - button.y);
    seen.shown = qd7test::WaitUntil(
        [&] {
            return InScene(
                [&](cGameObject&) { return ShowsHint(*cGamePanel::Get(), target, hinted.exit, hinted.item); });
        },
        30s);
    double spentAt = 0.0;
    InScene([&](cGameObject&) {
        const float charge = GetCurrentGameProfile()->hintCharge;
        seen.spent = charge < 1.0F;
        // The frames since the click have charged it a little already: back to when it was empty.
        spentAt = clock.Seconds() - static_cast<double>(charge) * 30.0;
        return true;
    });
    if (seen.spent) {
        double fullAt = 0.0;
        qd7test::WaitUntil(
            [&] {
                return InScene([&](cGameObject&) {
                    fullAt = clock.Seconds();
                    return GetCurrentGameProfile()->hintCharge >= 1.0F;
                });
            },
            120s);
        seen.refill = fullAt - spentAt;
    }
    return true;
}

// Clicks the step once the scene is ready for it and waits for what it leads to; false, with a failure, when not.
bool PlayStep(const sStep& step)
{
    sPoint at = step.at;
    const bool ready = qd7test::WaitUntil(
        [&] {
            return InScene([&](cGameObject&) {
                cLocationForm* form = RestingForm();
                if (form == nullptr) {
                    return false;
                }
                if (step.take != nullptr) {
                    return SettledStripItem(cGamePanel::Get()->inventory, step.take, at);
                }
                cGameObject* object = form->FindObject(step.object);
                return object != nullptr && object->bag.visible && !form->fades->IsFading(object);
            });
        },
        60s);
    if (!ready) {
        ADD_FAILURE() << "never ready for the click on " << (step.take != nullptr ? step.take : step.object);
        return false;
    }
    ClickAt(at.x, 768 - at.y);
    std::string saved;
    const bool done = qd7test::WaitUntil(
        [&] {
            return InScene([&](cGameObject&) {
                cLocationForm* location = GetCurrentLocation();
                cLocationForm* open = location != nullptr && location->node != nullptr ? location->node->open : nullptr;
                const bool openRight = *step.sublocation == '\0' ? open == nullptr || !open->bag.visible
                                                                 : open != nullptr && open->name == step.sublocation;
                saved = SavedInventory(*GetCurrentGameProfile());
                const bool cursorRight = step.take == nullptr || cGamePanel::Get()->inventory.cursorName == step.take;
                return openRight && cursorRight && saved == step.saved;
            });
        },
        30s);
    if (!done) {
        ADD_FAILURE() << "the click on " << (step.take != nullptr ? step.take : step.object) << " saved \"" << saved
                      << "\", not \"" << step.saved << "\"";
    }
    return done;
}

void PlayThrough(const qd7test::TempDir& dir, const cGameClock& clock, sRun& run)
{
    const std::filesystem::path log = dir.Path() / "qd7_0.txt";
    if (WaitForTheNamePrompt(log)) {
        TypeKimAndConfirm();
        run.started = ClickStart(log) && PassQuayOpening();
    }
    run.played = run.started;
    for (const sHintedStep& hinted : kHintedQuay) {
        if (!run.played) {
            break;
        }
        if (hinted.target != nullptr) {
            run.hints.emplace_back();
            run.played = AskForHint(clock, hinted, run.hints.back());
        }
        if (run.played && (hinted.step.take != nullptr || *hinted.step.object != '\0')) {
            run.played = PlayStep(hinted.step);
        }
    }
    // Through the way the last hint marked: the lighthouse shows, and the game saves the player's progress.
    run.atLighthouse = run.played && PlayStep({"to_lighthouse", kSign, nullptr, "", "(7)statue 3, key 1"}) &&
                       PassDialogs() &&
                       qd7test::WaitUntil(
                           [] {
                               return InScene([](cGameObject&) {
                                   cLocationForm* location = GetCurrentLocation();
                                   return location != nullptr && location->name == "l02_lighthouse_base" &&
                                          location->state == cWindow::kWorking && !IsLocationLoading();
                               });
                           },
                           60s);
    RequestClose();
}

TEST(QuayHints, TheQuayIsPlayedByClicksTheWayItsHintsLeadAndTheProfileKeepsTheAims)
{
    qd7test::TempDir dir;
    sRun run;
    int code = 0;
    {
        const cGameClock clock;
        code = RunSampleGame(dir, [&] { PlayThrough(dir, clock, run); });
    }
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(run.started) << "the game never started from the main menu";
    EXPECT_TRUE(run.played);
    EXPECT_TRUE(run.atLighthouse);
    std::size_t next = 0;
    for (const sHintedStep& hinted : kHintedQuay) {
        if (hinted.target == nullptr) {
            continue;
        }
        ASSERT_LT(next, run.hints.size()) << "no hint was asked for " << hinted.target;
        const sHintSeen& seen = run.hints[next++];
        SCOPED_TRACE(seen.target);
        EXPECT_TRUE(seen.shown) << "the hint points at the next step";
        EXPECT_EQ(seen.spent, hinted.spends);
        if (seen.spent) {
            EXPECT_GE(seen.refill, 29.9);
            EXPECT_LE(seen.refill, 31.0);
        }
    }

    // The player's saved profile, as the game wrote it when the lighthouse showed.
    cFileStream file((ProfileFolder(dir) / (ProfileFileName(u"kim") + ".profile")).string(), FILE_MODE_OPEN_EXISTING,
                     FILE_ACCESS_READ);
    cMemoryStream body;
    ASSERT_TRUE(file.IsOpen() && body.LoadFrom(file));
    cGameProfile saved;
    ASSERT_TRUE(saved.ReadBody(body));
    ASSERT_EQ(saved.aims.size(), 2u);
    EXPECT_EQ(saved.aims[0].name, "find_key");
    EXPECT_EQ(saved.aims[0].state, 2u);
    EXPECT_EQ(saved.aims[1].name, "find_gulls");
    EXPECT_EQ(saved.aims[1].state, 2u);
}

} // namespace
