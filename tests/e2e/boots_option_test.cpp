// "qd7 -minigame l05_mg_boots": the game's own main routine starts the boots game on the sample data, and a
// player thread pairs the boots by clicks until the game closes won.

#include "game_driver.h"

#include <gtest/gtest.h>

namespace {

using namespace qd7e2e;

struct sRun
{
    bool started = false;
    bool won = false;
};

// Boot n of the sample row: its middle at x 220 + 100 (n - 1), y 393 from the top; pairs 1-4, 2-7 and 3-6.
void PairTheBoots(const qd7test::TempDir& dir, sRun& run)
{
    const std::filesystem::path log = dir.Path() / "qd7_0.txt";
    run.started = qd7test::WaitUntil(
        [&] {
            return qd7test::ReadFile(log).find("starts the mini-game 'l05_mg_boots'") != std::string::npos &&
                   IsWorking("l05_mg_boots");
        },
        120s);
    if (run.started) {
        for (int boot : {1, 4, 2, 7, 3, 6}) {
            ClickAt(220 + 100 * (boot - 1), 393);
        }
        run.won = qd7test::WaitUntil(
            [&] {
                return qd7test::ReadFile(log).find("'l05_mg_boots' closes with the result 'win'") != std::string::npos;
            },
            30s);
    }
    RequestClose();
}

TEST(BootsOption, TheBootsArePairedByClicksAndTheGameClosesWon)
{
    qd7test::TempDir dir;
    sRun run;
    const int code = RunSampleGame(
        dir, [&] { PairTheBoots(dir, run); }, "-minigame l05_mg_boots");
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(run.started);
    EXPECT_TRUE(run.won);
    const std::string log = qd7test::ReadFile(dir.Path() / "qd7_0.txt");
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;
}

} // namespace
