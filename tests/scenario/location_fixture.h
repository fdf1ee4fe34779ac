/*
 * Gives scenario tests a scene, a fresh player, a game panel and a dialog manager, and undoes that
 * state afterwards. A test registers its scene descriptions and scenarios first, then opens a
 * location by name and steps it with explicit frames. Frames run on the calling thread and advance
 * time only by the step passed in, so a test decides exactly how far a fade or walk gets.
 */
#pragma once
// Locations built from scene descriptions and scenarios written for the test, with the panel windows around
// them and a selected player.

#include "engine/foundation/resources/resource_manager.h"
#include "engine/scene/object_manager.h"
#include "game/panel/dialog_manager.h"
#include "game/panel/game_panel.h"
#include "game/scenario/location_form.h"
#include "profile/profile_test_support.h"
#include "scene/scene_fixture.h"

#include <memory>
#include <string>
#include <vector>

namespace location_test {

class LocationTest : public qd7profile::ProfileFolderTest
{
protected:
    LocationTest()
    {
        scene_test::ClearScene();
        qd7profile::UseFreshPlayer();
        panel = new cGamePanel(nullptr);
        dialogs = new cDialogManager(nullptr);
    }
    ~LocationTest() override
    {
        // The scene goes first, while the descriptions its objects were built from are still
        // registered; the scenarios are members, so they outlast this whole body.
        scene_test::ClearScene();
        LocationGlobals() = sLocationGlobals();
        for (cResource* resource : m_scenes) {
            resource->Unregister();
            delete resource;
        }
        delete cProfileManager::Existing();
    }

    // Scene descriptions: the body of a <resources> document.
    void AddScenes(const std::string& resources)
    {
        // Each call rewrites the same file, but resources loaded by earlier calls stay registered,
        // so a test can add scenes in several steps.
        const auto path = m_files.Path() / "scenes.resource";
        qd7test::WriteFile(path, "<?xml version=\"1.0\"?>\n<resources>" + resources + "</resources>\n");
        std::vector<cResource*> loaded;
        // A failed load returns from this function only; the calling test carries on.
        ASSERT_TRUE(cResourceManager::Instance().LoadDescription(path.string(), loaded));
        for (cResource* resource : loaded) {
            resource->Register();
            m_scenes.push_back(resource);
        }
    }
    void AddScenario(const std::string& name, const std::string& xml)
    {
        m_scenarios.push_back(std::make_unique<scene_test::cTempResource>(
            "xml", name, std::vector<std::uint8_t>(xml.begin(), xml.end())));
    }
    // A main location attached under the camera and shown, as the starter leaves it.
    cLocationForm* OpenLocation(const std::string& name)
    {
        auto* location = new cLocationForm(name, nullptr);
        location->hierarchy->SetParent(manager.camera, false);
        location->Show();
        return location;
    }
    // With the default step of zero, input and updates run but timed fades do not advance; two
    // calls with 0.1 cover a 0.2 s fade.
    void Frame(float dt = 0.0F)
    {
        manager.DispatchInput();
        manager.Update(dt);
    }
    cGameProfile& Profile() { return *GetCurrentGameProfile(); }

    cObjectManager& manager = cObjectManager::Instance();
    cGamePanel* panel = nullptr;
    cDialogManager* dialogs = nullptr;

private:
    qd7test::TempDir m_files;
    std::vector<cResource*> m_scenes;
    std::vector<std::unique_ptr<scene_test::cTempResource>> m_scenarios;
};

} // namespace location_test
