#pragma once
// The sample game's front-end scenes registered for a test, message boxes built from small scenes of their
// controls, and a fresh folder of players in the profile manager.

#include "engine/foundation/resources/resource_manager.h"
#include "game/profile/game_profile.h"
#include "game/profile/message_box.h"
#include "profile/profile_test_support.h"
#include "shell/front_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qd7shell {

// Registers the resources of sample description files (by name, without ".resource") until it goes.
class cSampleResources
{
public:
    explicit cSampleResources(std::initializer_list<const char*> files)
    {
        for (const char* file : files) {
            const std::string path = std::string(QD7_SOURCE_DIR) + "/sample/data/" + file + ".resource";
            EXPECT_TRUE(cResourceManager::Instance().LoadDescription(path, m_resources)) << path;
        }
        for (cResource* resource : m_resources) {
            resource->Register();
        }
    }
    ~cSampleResources()
    {
        for (cResource* resource : m_resources) {
            resource->Unregister();
            delete resource;
        }
    }
    cSampleResources(const cSampleResources&) = delete;
    cSampleResources& operator=(const cSampleResources&) = delete;

private:
    std::vector<cResource*> m_resources;
};

// The controls the boxes look for; the edit box fades out over half a second, as a real one would.
inline std::string BoxScenes()
{
    const std::string texts = "<text name=\"text_title\"/><text name=\"text_window\"/>";
    return front_test::Scene("mb_ok",
                             "<object name=\"window_profile_small\">" + texts + "<button name=\"ok\"/></object>") +
           front_test::Scene("mb_yn", "<object name=\"window_profile_small\">" + texts +
                                          "<button name=\"yes\"/><button name=\"no\"/></object>") +
           front_test::Scene("edit_box", "<object name=\"window_profile_small_q\" motion=\"still\">" +
                                             front_test::Clip("disappear", 0.5f) + texts +
                                             "<editbox name=\"edit_box\" max_length=\"20\"/><button name=\"ok\"/>"
                                             "<button name=\"cancel\"/></object>");
}

class FrontEndTest : public front_test::FrontTest
{
protected:
    void SetUp() override
    {
        front_test::FrontTest::SetUp();
        manager.loadImmediately = false;
        m_previousFolder = cConfig::Instance().GetValue("engine_directory");
        cConfig::Instance().SetValue("engine_directory", m_folder.Str());
        ForgetPlayers();
    }
    void TearDown() override
    {
        ForgetPlayers();
        cConfig::Instance().SetValue("engine_directory", m_previousFolder);
        front_test::FrontTest::TearDown();
    }
    static void ForgetPlayers()
    {
        cProfileManager& profiles = cProfileManager::Instance();
        profiles.Init(CreateGameProfile, nullptr, 16);
        std::vector<std::u16string> names;
        profiles.GetNames(names);
        for (const std::u16string& name : names) {
            profiles.RemoveProfile(name);
        }
    }
    static std::vector<std::u16string> Names()
    {
        std::vector<std::u16string> names;
        cProfileManager::Instance().GetNames(names);
        return names;
    }
    // Runs the object's on_click, as a click on it does.
    static void Fire(cGameObject* object)
    {
        ASSERT_NE(object, nullptr);
        object->FireEvent("on_click");
    }
    static cGameObject* Box(cWindow* box, const std::string& path)
    {
        return box != nullptr ? box->hierarchy->FindByPath(path) : nullptr;
    }
    static cGameObject* EditBoxChild(const std::string& control);
    static cGameObject* YesNoChild(const std::string& control);
    static cGameObject* OkChild(const std::string& control);
    static bool EditBoxShown();
    static int EditBoxState();
    // Frames until the condition holds, at most the count.
    template <class Condition>
    bool FramesUntil(Condition condition, int frames = 200)
    {
        for (int i = 0; i < frames && !condition(); ++i) {
            Frame(0.05f);
        }
        return condition();
    }

private:
    qd7test::TempDir m_folder;
    std::string m_previousFolder;
};

} // namespace qd7shell

namespace qd7shell {

// The sample's front-end texts in the text manager, and the front end's scenes and boxes.
class MenuTest : public FrontEndTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The keyboard as the frame read it; F1 is scan code 59.
    static sInputState& Keys() { return const_cast<sInputState&>(cInputManager::Instance().Keyboard()); }
    static std::u16string TextOf(cGameObject* object);

    front_test::cDescription boxScenes{BoxScenes()};
    cSampleResources scenes{"mainmenu", "options", "profile_menu", "page_rotate"};
};

} // namespace qd7shell
