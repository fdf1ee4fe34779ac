// "qd7 -minigame l08_mg_helicopter" plays the helicopter at once: the real main routine in this process, on a clock
// that moves a fiftieth of a second each time the main thread reads it, and a player thread holding the cursor
// along the sample's clear line to the pad, then back home with the load.

#include "engine/platform/clock.h"
#include "game/minigames/mini_game_helicopter.h"
#include "game_driver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace qd7e2e;

// What the player thread needs to know of the game, read under the object manager's lock.
struct sSeen
{
    bool running = false;
    bool won = false;
    bool closed = false;
    int phase = 0;
    float x = 0.0F;
};

sSeen Look()
{
    sSeen seen;
    InScene([&](cGameObject& camera) {
        auto* game = dynamic_cast<cMiniGameHelicopter*>(camera.hierarchy->FindChild("l08_mg_helicopter"));
        if (game == nullptr || game->craft == nullptr) {
            return false;
        }
        seen.running = game->state == cWindow::kWorking && !game->closed;
        seen.won = game->won;
        seen.closed = game->closed && game->IsBuilt();
        seen.phase = game->phase;
        seen.x = game->craft->transform.worldMatrix.GetTranslation().x;
        return true;
    });
    return seen;
}

TEST(HelicopterOption, TheHelicopterIsFlownToThePadAndHomeThroughTheRealMainRoutine)
{
    namespace in = platform::input;
    qd7test::TempDir dir;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<std::int64_t> ticks{0};
    const std::int64_t step = platform::CounterFrequency() / 50;
    platform::SetCounterOverride(
        [&] { return std::this_thread::get_id() == mainThread ? ticks.fetch_add(step) + step : ticks.load(); });
    bool won = false;
    bool closed = false;
    const int code = RunSampleGame(
        dir,
        [&] {
            WaitForTheMiniGameOption(dir.Path() / "qd7_0.txt") &&
                qd7test::WaitUntil([] { return Look().running; }, 120s);
            // The line the pad and the home lie on: y 420 from the bottom, 348 from the top.
            const auto deadline = std::chrono::steady_clock::now() + 240s;
            while (std::chrono::steady_clock::now() < deadline) {
                const sSeen seen = Look();
                if (seen.won) {
                    won = true;
                    break;
                }
                const bool flying =
                    seen.phase == cMiniGameHelicopter::kToLanding || seen.phase == cMiniGameHelicopter::kHome;
                const float ahead = seen.phase == cMiniGameHelicopter::kHome ? -300.0F : 300.0F;
                MoveMouseTo(std::clamp(static_cast<int>(seen.x + ahead), 0, 1023), 348);
                in::InjectMouseButton(0, flying);
                std::this_thread::sleep_for(10ms);
            }
            in::InjectMouseButton(0, false);
            closed = qd7test::WaitUntil([] { return Look().closed; }, 120s);
            RequestClose();
        },
        "-minigame l08_mg_helicopter");
    platform::SetCounterOverride(nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(won);
    EXPECT_TRUE(closed);
    const std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_NE(log.find("The mini-game 'l08_mg_helicopter' closes with the result 'win'"), std::string::npos) << log;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
}

} // namespace
