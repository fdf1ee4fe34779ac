#pragma once
// The sample game's real data in a scratch working folder, with the input, the texts and the game's root camera
// set up as the game has them, for tests that play its locations.

#include "engine/foundation/app/input_manager.h"
#include "engine/foundation/app/win32_application.h"
#include "engine/foundation/text/text_manager.h"
#include "engine/foundation/xml/xml_resource.h"
#include "engine/graphics/graphics.h"
#include "engine/kinds/resource_kinds.h"
#include "engine/platform/input.h"
#include "engine/scene/camera_object.h"
#include "engine/scene/object_manager.h"
#include "game/scenario/game_logic.h"
#include "game/shell/game_object_types.h"
#include "location_fixture.h"

#include <filesystem>

namespace location_test {

// The sample's groups, the object types its scenes use and the root camera, there before the location fixture
// builds the game panel from the sample's "gamepanel" scene.
class cSampleGroups
{
protected:
    cSampleGroups()
    {
        cWin32Application::Instance();
        RegisterResourceKinds();
        RegisterInventoryType(cObjectManager::Instance().factory);
        AddSampleGroups();
        // Without a device the viewport is the logical screen, as a window of that size has it.
        g_viewport = platform::gpu::sViewport{0, 0, 1024, 768, 0.0F, 1.0F};
        // The game's root camera: orthographic over the logical screen, from z = -1800. It is set up before the
        // panel is built, as the game does: the strip's clip rectangle copies it.
        cCamera& camera = cObjectManager::Instance().camera->GetCamera();
        camera.SetOrtho(0.0F, 0.0F, 1024.0F, 768.0F, 1.0F, 2000.0F);
        cMatrix placement;
        placement.MakeTranslation(0.0F, 0.0F, -1800.0F);
        placement.LookAt(cVector3d(0.0F, 0.0F, 0.0F));
        camera.SetWorldMatrix(placement);
    }

private:
    // The groups stay for the rest of the run (no other test uses their names), and so does the folder they
    // name their files in: a later test that loads a file first must still find it.
    static void AddSampleGroups()
    {
        cResourceManager& resources = cResourceManager::Instance();
        if (resources.GetGroup("data") != nullptr) {
            return;
        }
        static const qd7test::TempDir folder;
        for (const char* group : {"data", "localization"}) {
            std::error_code made; // already there when a new resource manager reads the groups again
            std::filesystem::create_directory_symlink(std::filesystem::path(QD7_SOURCE_DIR) / "sample" / group,
                                                      folder.Path() / group, made);
        }
        const qd7test::ScopedChdir chdir(folder.Path());
        resources.AddGroup("data");
        resources.AddGroup("localization");
    }
};

class SampleTest : private cSampleGroups, public LocationTest
{
protected:
    SampleTest() : m_chdir(m_run.Path())
    {
        platform::input::Reset();
        cInputManager::Instance().Init(false);
        cInputManager::Instance().OnActivate(true);
        cTextManager::Instance().LoadTexts(cResourcePtr<cXmlResource>("texts"));
    }
    ~SampleTest() override { scene_test::ClearScene(); }
    void GameFrame(float dt)
    {
        cInputManager::Instance().Update(dt);
        Frame(dt);
    }
    // A click on the quay's empty sky (world 512, 700, y up), a frame down and a frame up.
    void ClickTheSky()
    {
        platform::input::InjectMouseMotion(512, 768 - 700, 1, 1);
        GameFrame(0.02F);
        platform::input::InjectMouseButton(MOUSE_LEFT, true);
        qd7test::WaitUntil([] { return !platform::input::HasUnreadMouseInput(); });
        GameFrame(0.02F);
        platform::input::InjectMouseButton(MOUSE_LEFT, false);
        qd7test::WaitUntil([] { return !platform::input::HasUnreadMouseInput(); });
        GameFrame(0.02F);
    }
    // Clicks until no dialog runs, a few tenths of a second apart, as a player reads each phrase.
    void PassDialogs()
    {
        for (int i = 0; i < 40 && dialogs->IsActive(); ++i) {
            GameFrame(0.35F);
            ClickTheSky();
        }
        for (int i = 0; i < 20 && dialogs->IsActive(); ++i) {
            GameFrame(0.1F);
        }
    }
    // The quay's opening: each part of its comic and the closing click, then the harbour master's phrases, until
    // the quay's scenario has reached its main state.
    void PassQuayOpening(cLocationForm* quay)
    {
        for (int i = 0; i < 60 && quay->logic->GetStateName() != "main"; ++i) {
            GameFrame(0.35F);
            ClickTheSky();
            GameFrame(1.0F);
            GameFrame(1.0F);
        }
        PassDialogs();
    }

private:
    qd7test::TempDir m_run;
    qd7test::ScopedChdir m_chdir;
};

} // namespace location_test
