// The first-run name prompt on the real loader with the sample logos: whichever way the logos end (played out or
// clicked away at any point), the menu asks for a name only once the last logo has gone, and the question stays.

#include "engine/foundation/app/win32_application.h"
#include "engine/scene/camera_object.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/profile/profile.h"
#include "game/shell/game_loader.h"
#include "game/shell/game_main_menu.h"
#include "shell/front_end_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

namespace {

// The times (seconds from the start) of the left clicks; the sample logos last 3.6 s each, the second shows at 2.8 s.
using tClicks = std::vector<float>;

// A motion file of the sample game, as bytes.
std::vector<std::uint8_t> SampleMotion(const std::string& name)
{
    const std::string bytes = qd7test::ReadFile(std::string(QD7_SOURCE_DIR) + "/sample/data/" + name + ".motion");
    return {bytes.begin(), bytes.end()};
}

class FirstRunPrompt : public qd7shell::MenuTest, public testing::WithParamInterface<tClicks>
{
protected:
    void TearDown() override
    {
        cWin32Application::Instance().SetCloseHandler(cDelegateRef<bool>());
        delete cGamePanel::Get();
        delete cDialogManager::Get();
        MenuTest::TearDown();
        g_effectWindow = nullptr;
    }
    bool AnyLogoVisible() const
    {
        for (cGameObject* child : manager.camera->Children()) {
            if (child->bag.visible && child->name.find("_logo") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    qd7shell::cSampleResources logos{"logos"};
    scene_test::cTempResource fade{"motion", "fade", SampleMotion("fade")};
    scene_test::cTempResource grow{"motion", "grow", SampleMotion("grow")};
};

TEST_P(FirstRunPrompt, AsksOnlyOnceTheLastLogoHasEndedAndTheQuestionStays)
{
    const tClicks& clicks = GetParam();
    auto* loader = new cGameLoader();
    loader->GetThread().Resume();
    // Loaded behind the logos, as a fast machine does: the menu is shown as the last logo starts to go.
    ASSERT_TRUE(qd7test::WaitUntil([&] { return loader->done.load(); }));
    constexpr float kStep = 0.05F;
    float asked = -1.0F;
    float logosGone = -1.0F;
    for (int frame = 0; frame < 400; ++frame) {
        const float now = static_cast<float>(frame) * kStep;
        bool down = false;
        for (float click : clicks) {
            down = down || (now >= click && now < click + kStep);
        }
        Frame(kStep, down);
        const bool logo = AnyLogoVisible();
        if (!logo && logosGone < 0.0F) {
            logosGone = now;
        }
        if (EditBoxShown() && asked < 0.0F) {
            asked = now;
            EXPECT_FALSE(logo) << "the name is asked at " << now << " s while a logo still shows";
        }
        if (asked >= 0.0F && now > asked + 2.0F) {
            break;
        }
    }
    ASSERT_GE(asked, 0.0F) << "the name prompt never opened (the logos went at " << logosGone << " s)";
    EXPECT_TRUE(EditBoxShown()) << "the prompt was hidden after it opened at " << asked << " s";
    EXPECT_EQ(EditBoxState(), cWindow::kWorking);
    ASSERT_NE(g_mainMenu, nullptr);
    EXPECT_TRUE(g_mainMenu->bag.enabled);
    EXPECT_TRUE(GetCurrentProfileName().empty()) << "nobody is made a player without typing a name";
}

std::string ClicksName(const testing::TestParamInfo<tClicks>& info)
{
    if (info.param.empty()) {
        return "NoSkip";
    }
    std::ostringstream name;
    name << "At";
    for (float click : info.param) {
        name << "_" << std::lround(click * 100.0F);
    }
    return name.str();
}

// No click; clicks inside the first logo's guard, its appear, working and disappear; the second logo skipped as
// it appears, while working and near its end; both skipped; a click on every frame's worth of the start.
INSTANTIATE_TEST_SUITE_P(Skips, FirstRunPrompt,
                         testing::Values(tClicks{}, tClicks{0.1F}, tClicks{0.5F}, tClicks{1.5F}, tClicks{3.2F},
                                         tClicks{3.2F, 3.5F}, tClicks{4.5F}, tClicks{6.0F}, tClicks{1.0F, 2.0F},
                                         tClicks{1.0F, 2.0F, 2.5F, 3.0F, 3.5F},
                                         tClicks{0.4F, 0.8F, 1.2F, 1.6F, 2.0F, 2.4F, 2.8F, 3.2F, 3.6F, 4.0F}),
                         ClicksName);

} // namespace
