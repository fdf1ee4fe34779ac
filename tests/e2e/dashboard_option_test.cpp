// "qd7 -minigame l04_1_mg_dashboard" opens the dashboard at once; clicks alone fit every part and win it.

#include "game/minigames/mini_game.h"
#include "game_driver.h"

#include <gtest/gtest.h>

namespace {
using namespace qd7e2e;

bool GameWorking()
{
    return InScene([](cGameObject& camera) {
        cMiniGame* game = AsMiniGame(camera.hierarchy->FindChild("l04_1_mg_dashboard"));
        return game != nullptr && game->state == cWindow::kWorking && game->IsBuilt();
    });
}

// The part lies in the slot (a child of the game's frame).
bool PartIn(const std::string& part, const std::string& slot)
{
    return InScene([&](cGameObject& camera) {
        cGameObject* found = camera.hierarchy->FindByPath("l04_1_mg_dashboard/cut_frame/" + slot + "/" + part);
        return found != nullptr;
    });
}

TEST(DashboardOption, ClicksFitEveryPartAndTheGameIsWon)
{
    qd7test::TempDir dir;
    const std::filesystem::path log = dir.Path() / "qd7_0.txt";
    const int code = RunSampleGame(
        dir,
        [&] {
            ASSERT_TRUE(WaitForTheMiniGameOption(log) && qd7test::WaitUntil(GameWorking, 120s));
            // The slots' middles, y down: the homes along the tray, the targets along the dashboard; part n
            // starts at home n - 2, and the chain 5, 3, 6, 4 joins every edge.
            const int slotX[] = {290, 430, 570, 710};
            const int solution[] = {5, 3, 6, 4};
            for (int k = 0; k < 4; ++k) {
                const std::string part = "part" + std::to_string(solution[k]);
                ClickAt(slotX[solution[k] - 3], 768 - 248);
                ClickAt(slotX[k], 768 - 516);
                EXPECT_TRUE(qd7test::WaitUntil([&] { return PartIn(part, "part_final" + std::to_string(k + 1)); }, 10s))
                    << part;
            }
            EXPECT_TRUE(qd7test::WaitUntil(
                [&] {
                    return qd7test::ReadFile(log).find("'l04_1_mg_dashboard' closes with the result 'win'") !=
                           std::string::npos;
                },
                30s));
            RequestClose();
        },
        "-minigame l04_1_mg_dashboard");
    EXPECT_EQ(code, 0);
    const std::string text = qd7test::ReadFile(log);
    EXPECT_NE(text.find("The option -minigame starts the mini-game 'l04_1_mg_dashboard'"), std::string::npos) << text;
    EXPECT_EQ(text.find("not found"), std::string::npos) << text;
}

} // namespace
