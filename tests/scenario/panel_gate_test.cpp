// What keeps a click from the location: the game panel's strip under the mouse, or a hint button or an item that
// the panel used the mouse for.

#include "engine/foundation/app/input_manager.h"
#include "engine/platform/input.h"
#include "game/scenario/game_logic.h"
#include "location_fixture.h"
#include "panel/panel_fixture.h"

#include <gtest/gtest.h>

namespace {

class PanelGate : public location_test::LocationTest
{
protected:
    PanelGate()
    {
        delete panel;
        panel = new cGamePanel(nullptr);
        platform::input::Reset();
        cInputManager::Instance().Init(false);
        cInputManager::Instance().OnActivate(true);
        panel_test::UseRootCamera();
        // A barrel right under the panel's hint button, a crate in the open.
        AddScenes(R"(<resource name="hall" type="scene_resource">
  <geometry name="barrel" model="hint" tooltip="true" local="1 0 0 0 1 0 0 0 1 100 180 0"/>
  <geometry name="net" model="hint" tooltip="true" local="1 0 0 0 1 0 0 0 1 700 70 0"/>
  <geometry name="crate" model="hint" tooltip="true" local="1 0 0 0 1 0 0 0 1 500 400 0"/>
</resource>)");
        hall = OpenLocation("hall");
        hall->ShowGamePanel(true);
        for (int i = 0; i < 3; ++i) {
            Step(false);
        }
    }
    ~PanelGate() override
    {
        // The panel and the hall hold the content's models, which go before the base clears the scene.
        panel = nullptr;
        scene_test::ClearScene();
    }
    void Step(bool leftDown)
    {
        platform::input::InjectMouseMotion(static_cast<int>(m_x), static_cast<int>(768.0F - m_y), 0, 0);
        cInputManager::Instance().Update(0.02F);
        auto& mouse = const_cast<sInputState&>(cInputManager::Instance().Mouse());
        mouse.previous[MOUSE_LEFT] = mouse.current[MOUSE_LEFT];
        mouse.current[MOUSE_LEFT] = leftDown ? 1 : 0;
        Frame(0.02F);
    }
    // The mouse comes to the point, rests two frames (the scene may have moved), and clicks there; the name the
    // location took.
    std::string ClickAt(float x, float y)
    {
        m_x = x;
        m_y = y;
        hall->logic->lastClickedName.clear();
        Step(false);
        Step(false);
        Step(true);
        Step(false);
        return hall->logic->lastClickedName;
    }

    panel_test::cPanelContent content;
    cLocationForm* hall = nullptr;

private:
    float m_x = 0.0F;
    float m_y = 0.0F;
};

TEST_F(PanelGate, AClickThroughAHintButtonOrTheStripNeverReachesTheLocation)
{
    ASSERT_EQ(hall->state, cWindow::kWorking);
    EXPECT_EQ(ClickAt(500.0F, 400.0F), "crate") << "a click in the open reaches the location";
    EXPECT_EQ(ClickAt(panel_test::kHintX, panel_test::kHintY), "")
        << "the hint button above the barrel keeps the click";
    EXPECT_EQ(ClickAt(700.0F, 70.0F), "") << "so does the strip over the net";
    panel->hierarchy->FindByPath("panel1")->transform.SetLocalMatrix([] {
        cMatrix away;
        away.MakeTranslation(0.0F, 400.0F, 0.0F);
        return away;
    }());
    EXPECT_EQ(ClickAt(panel_test::kHintX, panel_test::kHintY), "barrel")
        << "with the panel out of the way the barrel takes it";
}

} // namespace
