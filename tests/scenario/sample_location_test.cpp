// The sample game's first location from its real data: its objects classified, and a click on a clickable object
// showing that object's description as the tooltip.

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/xml/xml_resource.h"
#include "engine/graphics/graphics.h"
#include "engine/kinds/resource_kinds.h"
#include "engine/platform/input.h"
#include "engine/scene/camera_object.h"
#include "game/scenario/game_logic.h"
#include "location_fixture.h"

#include <gtest/gtest.h>

namespace {
using location_test::LocationTest;

class SampleLocation : public LocationTest
{
protected:
    SampleLocation() : m_chdir(m_run.Path())
    {
        for (const char* group : {"data", "localization"}) {
            std::filesystem::create_directory_symlink(std::filesystem::path(QD7_SOURCE_DIR) / "sample" / group,
                                                      m_run.Path() / group);
        }
        cWin32Application::Instance();
        platform::input::Reset();
        cInputManager::Instance().Init(false);
        cInputManager::Instance().OnActivate(true);
        RegisterResourceKinds();
        cResourceManager::Instance().AddGroup("data");
        cResourceManager::Instance().AddGroup("localization");
        cTextManager::Instance().LoadTexts(cResourcePtr<cXmlResource>("texts"));
        // Without a device the viewport is the logical screen, as a window of that size has it.
        g_viewport = platform::gpu::sViewport{0, 0, 1024, 768, 0.0F, 1.0F};
        // The game's root camera: orthographic over the logical screen, from z = -1800.
        cCamera& camera = manager.camera->GetCamera();
        camera.SetOrtho(0.0F, 0.0F, 1024.0F, 768.0F, 1.0F, 2000.0F);
        cMatrix placement;
        placement.MakeTranslation(0.0F, 0.0F, -1800.0F);
        placement.LookAt(cVector3d(0.0F, 0.0F, 0.0F));
        camera.SetWorldMatrix(placement);
    }
    // The groups stay for the rest of the run: no other test uses their names.
    ~SampleLocation() override { scene_test::ClearScene(); }
    void GameFrame(float dt)
    {
        cInputManager::Instance().Update(dt);
        Frame(dt);
    }

private:
    qd7test::TempDir m_run;
    qd7test::ScopedChdir m_chdir;
};

TEST_F(SampleLocation, AClickOnTheRopeShowsItsDescription)
{
    cLocationForm* quay = OpenLocation("l01_quay");
    ASSERT_NE(quay->logic, nullptr);
    std::vector<std::string> clickable;
    for (cGameObject* object : quay->logic->ClickableObjects()) {
        clickable.push_back(object->name);
    }
    // The logic's sparkle emitter is a child of the window as well; it is clickable and hidden.
    EXPECT_EQ(clickable, (std::vector<std::string>{"rope", "crate", "to_lighthouse", "emitter"}));
    for (int i = 0; i < 3; ++i) {
        GameFrame(0.02F);
    }
    ASSERT_EQ(quay->state, cWindow::kWorking);
    // The rope's picture covers x 620..716 and y 120..216 of the world, which counts y up from the bottom.
    platform::input::InjectMouseMotion(668, 768 - 168, 1, 1);
    GameFrame(0.02F);
    platform::input::InjectMouseButton(MOUSE_LEFT, true);
    GameFrame(0.02F);
    EXPECT_EQ(panel->tooltip.text.text, u"A coil of tarred rope");
    EXPECT_EQ(quay->logic->lastClickedName, "rope");
    platform::input::InjectMouseButton(MOUSE_LEFT, false);
    GameFrame(0.02F);
    EXPECT_EQ(Profile().location, "l01_quay");
}

} // namespace
