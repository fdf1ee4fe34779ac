// The game object over a hidden window: the cheat-mode debug keys count a press once, however long it is held.

#include "engine/foundation/app/input_manager.h"
#include "engine/platform/input.h"
#include "game/profile/profile.h"
#include "game/shell/game.h"
#include "graphics/graphics_fixture.h"

#include <gtest/gtest.h>

namespace {
namespace in = platform::input;

[[maybe_unused]] ::testing::Environment* const g_releaseDevice =
    ::testing::AddGlobalTestEnvironment(new graphics_test::cReleaseDevice);

class GameObject : public graphics_test::GraphicsTest
{
protected:
    // Frames with the key D held for three of them; the statistics lines the log got.
    static std::size_t StatisticsEntriesForOnePress(cGame& game)
    {
        testing::internal::CaptureStderr();
        in::InjectKey(0x20, true); // D
        for (int frame = 0; frame < 3; ++frame) {
            game.Update(0.01f);
        }
        in::InjectKey(0x20, false);
        game.Update(0.01f);
        const std::string log = testing::internal::GetCapturedStderr();
        std::size_t count = 0;
        for (std::size_t at = log.find("Vertex shader = "); at != std::string::npos;
             at = log.find("Vertex shader = ", at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(GameObject, DebugKeysAnswerOnlyInCheatModeAndAHeldKeyCountsOnce)
{
    in::Reset();
    cInputManager::Instance().Init(false);
    cInputManager::Instance().OnActivate(true);
    testing::internal::CaptureStderr();
    cGame game;
    testing::internal::GetCapturedStderr();
    cProfileManager::Instance().cheatMode = false;
    EXPECT_EQ(StatisticsEntriesForOnePress(game), 0u);
    cProfileManager::Instance().cheatMode = true;
    EXPECT_EQ(StatisticsEntriesForOnePress(game), 1u);
    EXPECT_EQ(StatisticsEntriesForOnePress(game), 1u);
    cProfileManager::Instance().cheatMode = false;
}
} // namespace
